#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace processing {

// Reads a data file line by line through a large buffer, never holding the whole file.
//
// A line ends at CR; an LF right after that CR belongs to the line end, while an LF anywhere
// else is an ordinary byte. Byte 26 (Ctrl-Z) ends the data. A line end at the very end of the
// file adds no empty line, and reading at the end yields an empty line.
class LineReader {
  public:
    // Opens the file for reading; throws EInOutError when it cannot.
    explicit LineReader(std::filesystem::path path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool atEnd();

    // The next line without its line end. The view stays valid until the next call.
    std::string_view readLine();

    // Starts reading again at the first byte of the file.
    void rewind();

    // Closes the file; throws EInOutError when closing fails.
    void close();

  private:
    bool fill();
    bool hasBufferedBytes() const { return begin_ < end_; }

    std::filesystem::path path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool dataEnded_ = false;  // the file's end or a Ctrl-Z has been read into the buffer
    bool skipLf_ = false;     // the last line ended with a CR at the end of the buffer
    std::string longLine_;    // a line that runs across a buffer boundary
};

}  // namespace processing
