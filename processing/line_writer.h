#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "processing/io_block.h"
#include "processing/system_calls.h"

namespace processing {

// Writes a data file line by line, each line followed by CR LF, through a large buffer.
//
// The lines go to a temporary file beside the target; commit() puts that file in the target's
// place in one rename. Until then the target keeps what it held, and a writer destroyed without
// a commit (a failed pass) removes its temporary file, so a file is either whole or untouched.
// The new file keeps the permissions of the one it replaces.
class LineWriter {
  public:
    // Creates the temporary file; throws EInOutError when it cannot, or when the target could
    // not be replaced at the end (a folder in its place, a write-protected file), so that such a
    // failure comes before any line is written.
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
    // Closes and removes the temporary file, if any.
    void discard();
    void flush();
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail(SystemError error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileHandle file_ = kNoFile;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace processing
