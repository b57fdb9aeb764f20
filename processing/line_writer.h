#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "processing/io_block.h"

namespace processing {

// Writes a data file line by line, each line followed by CR LF, through a large buffer.
//
// The lines go to a temporary file beside the target; commit() puts that file in the target's
// place in one rename. Until then the target keeps what it held, and a writer destroyed without
// a commit (a failed pass) removes its temporary file, so a file is either whole or untouched.
class LineWriter {
  public:
    // Creates the temporary file; throws EInOutError when it cannot.
    explicit LineWriter(std::filesystem::path target);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void writeLine(std::string_view line) {
        if (line.size() + kLineEnd.size() <= kIoBlockSize - used_) {
            append(line);
            append(kLineEnd);
        } else {
            writeLineThroughFlush(line);
        }
    }

    // Writes out the buffer, flushes the file to disk, closes it and renames it over the target.
    // Throws EInOutError on any failure; the target is then unchanged.
    void commit();

  private:
    static constexpr std::string_view kLineEnd = "\r\n";

    void writeLineThroughFlush(std::string_view line);
    void append(std::string_view bytes) {
        if (!bytes.empty()) {  // an empty view may hold no pointer, which memcpy must not get
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }
    void flush();
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail(int errorNumber);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace processing
