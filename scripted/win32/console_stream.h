#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

// Standard output or standard error of a console program as a stream of the program's UTF-8
// text, each line ending in CR LF as Windows text does. To a console it is written in UTF-16
// with WriteConsoleW, so that every character shows whatever the console's code page; redirected
// to a file or a pipe, as UTF-8 bytes. A line is written when it ends, and what is left when the
// stream is flushed or destroyed.
class ConsoleStream : public std::streambuf {
  public:
    // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit ConsoleStream(unsigned long standardHandle);
    ~ConsoleStream() override;
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

    // Called with Windows' error code when a write fails; nothing more is written after. For
    // standard output the program stops there, as a tool on Linux stops at SIGPIPE.
    void onFailure(std::function<void(unsigned long error)> handler) {
        onFailure_ = std::move(handler);
    }

  protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void append(std::string_view text);
    // Writes the pending text up to `end`; false when Windows refuses it.
    bool write(std::size_t end);

    void* handle_;
    bool toConsole_;
    bool failed_ = false;
    std::string pending_;
    std::function<void(unsigned long error)> onFailure_;
};
