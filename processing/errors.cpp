#include "processing/errors.h"

#include "processing/integer_text.h"

namespace processing {

std::string ioErrorMessage(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "File not found";
        case io_code::kInvalidFilename:
            return "Invalid filename";
        case io_code::kTooManyOpenFiles:
            return "Too many open files";
        case io_code::kAccessDenied:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + decimalText(code);
    }
}

EInOutError::EInOutError(int code) : std::runtime_error(ioErrorMessage(code)), code_(code) {}

EConvertError::EConvertError(std::string_view utf8Text)
    : std::runtime_error("'" + std::string(utf8Text) + "' is not a valid integer value") {}

std::string errorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace processing
