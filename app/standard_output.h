#pragma once

#include <array>
#include <streambuf>
#include <string>

// Standard output as a careful command-line tool keeps it (POSIX): written in large blocks
// straight to its descriptor, with the reason of the first write that failed kept, and checked
// when the program ends, as GNU's close_stdout() does. A write to a pipe whose reader has gone
// ends the program with SIGPIPE, as it ends any tool.
class StandardOutput final : public std::streambuf {
  public:
    // Opens /dev/null on each of standard input, output and error that the program was started
    // without, so that no file a pass opens takes the number and receives what is written
    // there; a standard output so opened fails as a closed one would.
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    ~StandardOutput() override = default;

    // Writes what is left and closes standard output. Returns `status` where everything was
    // written; otherwise says "TITLE: write error: REASON" on standard error and returns the
    // status of a failed pass. Called once, after the last write.
    int closed(int status, const std::string& title);

  protected:
    int_type overflow(int_type character) override;
    int sync() override;

  private:
    // Writes the buffer's text; false once a write has failed (nothing more is written then).
    bool writeBuffered();

    std::array<char, 1 << 16> buffer_{};
    int error_ = 0;  // of the first write that failed
};
