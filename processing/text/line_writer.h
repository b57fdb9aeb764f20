#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "processing/files/io_block.h"
#include "processing/files/system_calls.h"
#include "processing/files/writer_thread.h"

namespace processing {

// Writes a data file line by line, each line followed by CR LF, through a large buffer.
//
// The lines go to a temporary file beside the target; commit() puts that file in the target's
// place in one rename. Until then the target keeps what it held, and a writer destroyed without
// a commit (a failed pass) removes its temporary file, so a file is either whole or untouched.
// The writer holds its temporary file until the rename (SystemCalls::holdAsWritten()), and
// removes, before it makes its own, the target's temporary files that no writer holds: those a
// power cut or a killed run left.
// The new file keeps the permissions of the one it replaces. Full blocks are written by a
// thread of the writer's own while the caller goes on filling the next one.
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
            writeLineAcrossBlocks(line);
        }
    }

    // Writes bytes that are already whole lines, each ending with CR LF.
    void writeLines(std::string_view lines) {
        if (lines.size() <= kIoBlockSize - used_) {
            append(lines);
        } else {
            writeAcrossBlocks(lines);
        }
    }

    // Writes out the buffer, flushes the file to disk, closes it and renames it over the target.
    // Throws EInOutError on any failure; the target is then unchanged.
    void commit();

  private:
    static constexpr std::string_view kLineEnd = "\r\n";

    void writeLineAcrossBlocks(std::string_view line);
    void writeAcrossBlocks(std::string_view bytes);
    void append(std::string_view bytes) {
        if (!bytes.empty()) {  // an empty view may hold no pointer, which memcpy must not get
            std::memcpy(block_ + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }
    // Stops the thread, then closes and removes the temporary file, if any.
    void discard();
    // Hands the block to the thread and takes another; throws when a write failed.
    void queueBlock();
    void raiseWriteFailure();
    [[noreturn]] void fail(SystemError error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileHandle file_ = kNoFile;
    FileHandle hold_ = kNoFile;
    std::unique_ptr<WriterThread> thread_;
    char* block_ = nullptr;
    std::size_t used_ = 0;
};

}  // namespace processing
