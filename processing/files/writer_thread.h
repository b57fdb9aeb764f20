#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "processing/files/system_calls.h"

namespace processing {

// Writes blocks to a file on a thread of its own, so that the caller fills the next block while
// the operating system takes the last one. The blocks are written in the order they are queued,
// each with as many write calls as it takes; after the first failure nothing more is written,
// and the caller finds the failure when it next hands over a block or waits.
class WriterThread {
  public:
    explicit WriterThread(FileHandle file);
    // Stops the thread; blocks still queued are not written.
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // A block of kIoBlockSize bytes to fill; waits while every block is queued.
    char* freeBlock();
    // Queues `size` bytes of a block that freeBlock() gave.
    void queue(char* block, std::size_t size);
    // Waits until every queued block is written.
    void finish();

    // Whether a write failed, and its error: 0 when a write took nothing without saying why.
    bool failed() const;
    SystemError error() const;

  private:
    struct Queued {
        char* block;
        std::size_t size;
    };

    void run();
    void write(const Queued& queued);

    FileHandle file_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char*> free_;
    std::deque<Queued> queued_;
    bool writing_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    SystemError error_ = 0;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace processing
