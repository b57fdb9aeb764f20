/*
 * Reads a range of a file block by block, on the caller's thread or ahead of it on another. When
 * reading ahead, the buffers circulate: run() takes one from free_, fills it through read() and
 * queues it in ready_; next() hands it out and returns it to free_ on the following call. The
 * mutex guards this exchange and the stop flag, and changed_ wakes the side that waits.
 */
#include "processing/block_reader.h"

#include <algorithm>
#include <cstring>

#include "processing/io_block.h"
#include "processing/line_ends.h"

namespace processing {

namespace {

// One block being scanned and two read ahead.
constexpr int kBlocks = 3;
constexpr char kEndOfData = 26;

}  // namespace

BlockReader::BlockReader(FileHandle file, std::uint64_t start, std::uint64_t stop, Reading reading)
    : file_(file), offset_(start), stop_(stop) {
    for (int i = 0; i < (reading == Reading::Ahead ? kBlocks : 1); ++i) {
        // Zeroed once, so that the bytes a mask reads past the data are never uninitialised.
        blocks_.push_back(std::make_unique<char[]>(kIoBlockSize + kMaskBytes));
        free_.push_back(blocks_.back().get());
    }
    if (reading == Reading::Ahead) {
        thread_ = std::thread([this] { run(); });
    }
}

BlockReader::~BlockReader() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// A block's bytes stay valid only until the following call, which frees its buffer for reading.
// The caller has to stop at the block marked last: run() ends there, so when reading ahead another
// call would wait for ever.
BlockReader::Block BlockReader::next() {
    if (!thread_.joinable()) {
        return read(blocks_.front().get());
    }
    std::unique_lock lock(mutex_);
    if (handedOut_ != nullptr) {
        free_.push_back(handedOut_);
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !ready_.empty(); });
    const Block block = ready_.front();
    ready_.pop_front();
    handedOut_ = block.data;
    return block;
}

BlockReader::Block BlockReader::read(char* data) {
    Block block;
    block.data = data;
    const std::uint64_t wanted = std::min<std::uint64_t>(kIoBlockSize, stop_ - offset_);
    if (wanted > 0) {
        block.error =
            SystemCalls::current().read(file_, data, static_cast<std::size_t>(wanted), block.size);
    }
    if (block.error != 0) {
        block.size = 0;
    } else {
        block.bytesRead = block.size;
        offset_ += block.size;
        if (const void* mark = std::memchr(data, kEndOfData, block.size)) {
            block.size = static_cast<std::size_t>(static_cast<const char*>(mark) - data);
            block.endOfDataMark = true;
        }
    }
    // A short read does not end the data; only a read of zero bytes, an error or the mark does.
    // With the mark at index 5 of 100 bytes read, size is 5 while bytesRead stays 100.
    block.last = block.error != 0 || block.endOfDataMark || block.bytesRead == 0;
    return block;
}

void BlockReader::run() {
    for (bool last = false; !last;) {
        char* data = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
            if (stopping_) {
                return;
            }
            data = free_.back();
            free_.pop_back();
        }
        // Reading without the lock lets next() take finished blocks meanwhile.
        const Block block = read(data);
        last = block.last;
        {
            const std::lock_guard lock(mutex_);
            ready_.push_back(block);
        }
        changed_.notify_all();
    }
}

}  // namespace processing
