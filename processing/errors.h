#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace processing {

// Error codes of the file layer: the Windows error numbers and run-time codes that the data file
// tools report, so that every message reads as the operators know it.
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kDiskFull = 112;
}  // namespace io_code

// The text shown for an I/O error code: "File not found", ..., or "I/O error <code>", in the
// program's language, as every message of these errors is.
std::string ioErrorMessage(int code);

// A failed open, read, write, rename or close. Its message is the code's, as the error box
// shows it; a command line also names the file the pass was reading or writing and the system's
// own words for what went wrong, where the file layer knows them.
class EInOutError : public std::runtime_error {
  public:
    explicit EInOutError(int code, std::filesystem::path file = {}, bool writing = false,
                         std::string systemReason = {});
    int code() const noexcept { return code_; }
    const std::filesystem::path& file() const noexcept { return file_; }
    bool writing() const noexcept { return writing_; }
    // "Read-only file system"; empty where the system said nothing.
    const std::string& systemReason() const noexcept { return systemReason_; }

  private:
    int code_;
    std::filesystem::path file_;
    bool writing_;
    std::string systemReason_;
};

// A text that is not a valid integer. The text is UTF-8; callers holding Windows-1252 file bytes
// convert them first so that the message shows what the file holds. The text is shown up to
// a NUL byte, which ends it, and a text of more than 256 characters is shown cut, with an
// ellipsis.
class EConvertError : public std::runtime_error {
  public:
    explicit EConvertError(std::string_view utf8Text);
};

// Messages of the program's own checks that have no code of their own.
class EDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EInvalidOp : public std::runtime_error {
  public:
    EInvalidOp();
};

class EZeroDivide : public std::runtime_error {
  public:
    EZeroDivide();
};

class EOverflow : public std::runtime_error {
  public:
    EOverflow();
};

// The text of the error box: the message, with a full stop appended when its last byte (taken
// as unsigned) comes after the full stop in the code table, that is a letter, a digit or any byte
// above 46 (the language's full stop: the catalogue's "{1}." in the context "error box"). A
// message ending in a full stop, a space or a quote is shown as it is.
std::string errorReportText(std::string_view message);

}  // namespace processing
