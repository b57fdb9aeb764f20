/*
 * Passes a fixed set of blocks between the caller and one thread, under one mutex. The caller
 * takes a block from free_ with freeBlock(), fills it and hands it over with queue(); run() writes
 * it with the mutex released and puts it back in free_. Every wait shares changed_, so each tests
 * its own condition and wake-ups go to all waiters.
 */
#include "processing/files/writer_thread.h"

#include "processing/files/io_block.h"

namespace processing {

namespace {

// Enough for the caller to fill one block while the thread writes another and a third waits.
constexpr int kBlocks = 3;

}  // namespace

WriterThread::WriterThread(FileHandle file) : file_(file) {
    for (int i = 0; i < kBlocks; ++i) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kIoBlockSize));
        free_.push_back(blocks_.back().get());
    }
    thread_ = std::thread([this] { run(); });
}

WriterThread::~WriterThread() {
    {
        // A write already under way is not cut short: run() sees stopping_ only after it, and
        // join() waits until then.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

char* WriterThread::freeBlock() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    char* block = free_.back();
    free_.pop_back();
    return block;
}

void WriterThread::queue(char* block, std::size_t size) {
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back({block, size});
    }
    changed_.notify_all();
}

void WriterThread::finish() {
    std::unique_lock lock(mutex_);
    // run() takes a block off queued_ before writing it, so an empty queue alone would miss the
    // block still being written.
    changed_.wait(lock, [this] { return queued_.empty() && !writing_; });
}

bool WriterThread::failed() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

SystemError WriterThread::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

void WriterThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) {
            return;
        }
        const Queued next = queued_.front();
        queued_.pop_front();
        // After a failure a block is dropped unwritten but still returns to free_, or freeBlock()
        // could wait forever.
        writing_ = !failed_;
        if (writing_) {
            lock.unlock();
            write(next);
            lock.lock();
            writing_ = false;
        }
        free_.push_back(next.block);
        changed_.notify_all();
    }
}

void WriterThread::write(const Queued& queued) {
    const char* data = queued.block;
    std::size_t size = queued.size;
    while (size > 0) {
        std::size_t written = 0;
        const SystemError error = SystemCalls::current().write(file_, data, size, written);
        if (error != 0 || written == 0) {
            // run() released the mutex before this call; locking here while it was held would
            // deadlock.
            const std::lock_guard lock(mutex_);
            failed_ = true;
            error_ = error;
            return;
        }
        data += written;
        size -= written;
    }
}

}  // namespace processing
