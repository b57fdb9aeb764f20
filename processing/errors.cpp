#include "processing/errors.h"

#include <utility>

#include "processing/text/integer_text.h"
#include "processing/text/translation.h"

namespace processing {

std::string ioErrorMessage(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return std::string(translated("File not found"));
        case io_code::kInvalidFilename:
            return std::string(translated("Invalid filename"));
        case io_code::kTooManyOpenFiles:
            return std::string(translated("Too many open files"));
        case io_code::kAccessDenied:
            return std::string(translated("File access denied"));
        case 100:
            return std::string(translated("Read beyond end of file"));
        case 101:
            return std::string(translated("Disk full"));
        case 106:
            return std::string(translated("Invalid numeric input"));
        default:
            // TRANSLATORS: {1} is the error's number, "29".
            return filled(translated("I/O error {1}"), {decimalText(code)});
    }
}

EInOutError::EInOutError(int code, std::filesystem::path file, bool writing,
                         std::string systemReason)
    : std::runtime_error(ioErrorMessage(code)),
      code_(code),
      file_(std::move(file)),
      writing_(writing),
      systemReason_(std::move(systemReason)) {}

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
    : std::runtime_error(
          filled(translated("'{1}' is not a valid integer value"), {shownText(utf8Text)})) {}

EInvalidOp::EInvalidOp()
    : std::runtime_error(std::string(translated("Invalid floating point operation"))) {}

EZeroDivide::EZeroDivide()
    : std::runtime_error(std::string(translated("Floating point division by zero"))) {}

EOverflow::EOverflow() : std::runtime_error(std::string(translated("Floating point overflow"))) {}

std::string errorReportText(std::string_view message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        // TRANSLATORS: the error box ends a message that ends in a letter or a digit with a full
        // stop: {1} is the message.
        return filled(translated("error box", "{1}."), {message});
    }
    return std::string(message);
}

}  // namespace processing
