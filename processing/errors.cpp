#include "processing/errors.h"

#include "processing/text/integer_text.h"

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

namespace {

// A text longer than this is cut in the message, which must stay readable in a box: a vote line
// can be a whole file that has no line ends.
constexpr std::size_t kLongestShownText = 256;

std::string shownText(std::string_view utf8Text) {
    utf8Text = utf8Text.substr(0, utf8Text.find('\0'));  // a NUL byte ends the text
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(utf8Text[i]) & 0xC0U) != 0x80U;
        if (startsCharacter && ++characters > kLongestShownText) {
            return std::string(utf8Text.substr(0, i)) + "\u2026";
        }
    }
    return std::string(utf8Text);
}

}  // namespace

EConvertError::EConvertError(std::string_view utf8Text)
    : std::runtime_error("'" + shownText(utf8Text) + "' is not a valid integer value") {}

std::string errorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace processing
