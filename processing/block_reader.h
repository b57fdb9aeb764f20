#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "processing/system_calls.h"

namespace processing {

// Reads a file block after block: from a start offset up to a stop offset, ending after the read
// that finds the file's end, a Ctrl-Z or a failure.
//
// Read ahead, the blocks are read on a thread of their own, a few blocks ahead of the caller, so
// that the caller scans one block while the operating system copies the next; the read calls
// are the same, in the same order, as when each block is read on demand. A caller that keeps
// every processor busy already reads on demand.
class BlockReader {
  public:
    enum class Reading { Ahead, OnDemand };

    // Each block holds kIoBlockSize bytes, followed by room for kMaskBytes more.
    struct Block {
        char* data = nullptr;
        std::size_t size = 0;         // the bytes of data, up to a Ctrl-Z
        std::uint64_t bytesRead = 0;  // the bytes the read took, a Ctrl-Z and what follows included
        bool last = false;            // nothing comes after this block
        bool endOfDataMark = false;   // the data ends at a Ctrl-Z in this block
        SystemError error = 0;        // the read failed; then the block holds nothing
    };

    BlockReader(FileHandle file, std::uint64_t start, std::uint64_t stop, Reading reading);
    // Stops the thread, if any, after the read it may be making.
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // The next block, once it is read. The block returned before is given back to be read into
    // again, so nothing of it may be used any more.
    Block next();

  private:
    Block read(char* data);
    void run();

    FileHandle file_;
    std::uint64_t offset_;
    std::uint64_t stop_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char*> free_;
    std::deque<Block> ready_;
    char* handedOut_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace processing
