// What the passes promise about files whatever the system does: every byte written once and in
// order when the system takes a write in parts, the new file flushed before it replaces the old
// one and the folder flushed after, a failed write reported when it happens, a stale temporary
// file stepped around, and one left behind removed unless a writer holds it, no descriptor kept by
// a refused source, new files with the permissions the umask allows, and a source that grows
// while Load copies it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "open_files.h"
#include "processing/errors.h"
#include "processing/passes.h"
#include "processing/text/line_writer.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using processing::FileHandle;
using processing::SystemError;
using test_support::crlfLines;
using test_support::errorMessage;
using test_support::readFile;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;
using Path = std::filesystem::path;

namespace {

// The operating system's calls, recorded in order, with writes that may move fewer bytes than
// asked and hooks that run before a file is created and before a read position is moved.
class ObservedCalls final : public processing::SystemCalls {
  public:
    SystemError createNew(const Path& path, FileHandle& file) override {
        record("create " + path.filename().string());
        if (beforeCreate) {
            beforeCreate(path);
        }
        return SystemCalls::createNew(path, file);
    }
    SystemError write(FileHandle file, const void* buffer, std::size_t size,
                      std::size_t& count) override {
        record("write");
        if (takesNothing) {
            count = 0;
            // A writer that tried again without end would hang the test: stop it with an error
            // no message expects.
            return ++zeroWrites > 1000 ? native_error::kAccessDenied : 0;
        }
        return SystemCalls::write(file, buffer, std::min(size, mostBytesAWrite), count);
    }
    SystemError seek(FileHandle file, std::uint64_t offset) override {
        record("seek");
        if (beforeSeek) {
            beforeSeek();
        }
        return SystemCalls::seek(file, offset);
    }
    SystemError flush(FileHandle file) override {
        record("flush");
        return SystemCalls::flush(file);
    }
    SystemError replace(const Path& from, const Path& to) override {
        record("replace " + to.filename().string());
        return SystemCalls::replace(from, to);
    }
#ifndef _WIN32
    SystemError rename(const Path& from, const Path& to) override {
        record("rename");
        return SystemCalls::rename(from, to);
    }
    SystemError flushFolder(const Path& file) override {
        record("flush folder of " + file.filename().string());
        return SystemCalls::flushFolder(file);
    }
#endif

    std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

    std::size_t mostBytesAWrite = static_cast<std::size_t>(-1);
    bool takesNothing = false;
    std::function<void(const Path&)> beforeCreate;
    std::function<void()> beforeSeek;

  private:
    void record(std::string call) {
        const std::lock_guard lock(mutex_);  // writes come from the writer's thread
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    int zeroWrites = 0;
};

// Numbered lines, every one different, of about `bytes` bytes in all.
std::string numberedLines(std::size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    return text;
}

class FileSafety : public testing::Test {
  protected:
    std::string load() {
        return errorMessage([&] {
            const processing::ScopedSystemCalls scoped(calls);
            processing::compactSource(window, folder.path());
        });
    }

    ScratchFolder folder;
    RecordingWindow window;
    ObservedCalls calls;
};

TEST_F(FileSafety, AWriteTakenInPartsKeepsEveryByteOnceInOrder) {
    const std::string source = numberedLines(3'000'000);  // three blocks and a bit
    writeFile(folder / "backup/ridings_data.vtq", source);
    calls.mostBytesAWrite = 1000;
    ASSERT_EQ(load(), "(no error)");
    EXPECT_TRUE(readFile(folder / "new.txt") == source) << "new.txt differs from its source";
}

TEST_F(FileSafety, AWriteThatTakesNothingIsADiskFullNotAnEndlessLoop) {
    writeFile(folder / "backup/ridings_data.vtq", crlfLines({"Liberal", "5"}));
    writeFile(folder / "new.txt", "earlier\r\n");
    calls.takesNothing = true;
    EXPECT_EQ(load(), "I/O error 112");
    EXPECT_EQ(readFile(folder / "new.txt"), "earlier\r\n");
}

// The new file's bytes reach the disk before its name replaces the old file; on POSIX the
// folder's names are flushed after the rename, so that the rename survives a power cut too.
TEST_F(FileSafety, TheNewFileIsFlushedBeforeItReplacesTheOldAndTheFolderAfter) {
    writeFile(folder / "backup/ridings_data.vtq", crlfLines({"Liberal", "5"}));
    writeFile(folder / "new.txt", "earlier\r\n");
    ASSERT_EQ(load(), "(no error)");
    std::vector<std::string> fromTheLastWrite = calls.calls();
    const auto lastWrite = std::find(fromTheLastWrite.rbegin(), fromTheLastWrite.rend(), "write");
    ASSERT_NE(lastWrite, fromTheLastWrite.rend());
    fromTheLastWrite.erase(fromTheLastWrite.begin(), lastWrite.base());
    EXPECT_EQ(fromTheLastWrite, (std::vector<std::string>{
                                    "flush",
                                    "replace new.txt",
#ifndef _WIN32
                                    "rename",
                                    "flush folder of new.txt",
#endif
                                }));
}

// A write failure on the writer's thread stops the pass at the next block it hands over: the
// gauge stays where the pass was, well short of 100.
TEST_F(FileSafety, AFailedWriteStopsThePassWhereItHappens) {
    writeFile(folder / "backup/ridings_data.vtq", numberedLines(8'000'000));
    test_support::FailingCall failing(test_support::FailingCall::Kind::Write, 1,
                                      native_error::kWriteFault);
    const std::string message = errorMessage([&] {
        const processing::ScopedSystemCalls scoped(failing);
        processing::compactSource(window, folder.path());
    });
    EXPECT_EQ(message, "I/O error 29");
    const std::vector<std::string> gauge = window.eventsOfKind("gauge: ");
    ASSERT_FALSE(gauge.empty());
    EXPECT_LE(std::stoi(gauge.back().substr(7)), 60) << "the pass ran on after the failure";
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
}

TEST_F(FileSafety, AStaleTemporaryFileUnderTheFirstNameIsSteppedAround) {
    writeFile(folder / "backup/ridings_data.vtq", crlfLines({"Liberal", "5"}));
    Path stale;
    calls.beforeCreate = [&](const Path& path) {
        if (stale.empty()) {
            stale = path;
            writeFile(stale, "left by a run that was cut short");
        }
    };
    ASSERT_EQ(load(), "(no error)");
    EXPECT_EQ(readFile(folder / "new.txt"), crlfLines({"Liberal", "5"}));
    EXPECT_EQ(readFile(stale), "left by a run that was cut short") << "another's file changed";
}

// The temporary files of new.txt that earlier writers left (a power cut, a run killed) go at the
// next Load; the one a live writer holds stays, and so do files of other names.
TEST_F(FileSafety, TheNextPassRemovesLeftTemporaryFilesButNoLiveWritersOwn) {
    writeFile(folder / "backup/ridings_data.vtq", crlfLines({"Liberal", "5"}));
    for (const char* left : {".new.txt.12345-0-0.tmp", ".new.txt.1-22-3.tmp"}) {
        writeFile(folder / left, "left by a run that was cut short");
    }
    const std::vector<std::string> others{".new.txt.1-2-3.tmp.keep", ".new.txt.1-2.tmp",
                                          ".new.txt.tmp", ".ridings_data.vtq.1-0-0.tmp",
                                          "new.txt.1-0-0.tmp"};
    for (const std::string& name : others) {
        writeFile(folder / name, "not a temporary file of new.txt");
    }
    const std::vector<std::string> before = folder.fileNames();
    {
        const processing::LineWriter live(folder / "new.txt");
        std::vector<std::string> lives = folder.fileNames();
        lives.erase(std::remove_if(lives.begin(), lives.end(),
                                   [&](const std::string& name) {
                                       return std::count(before.begin(), before.end(), name);
                                   }),
                    lives.end());
        ASSERT_EQ(lives.size(), 1U);
        ASSERT_EQ(load(), "(no error)");
        EXPECT_TRUE(std::filesystem::exists(folder / lives[0])) << "a live writer's file went";
        EXPECT_FALSE(std::filesystem::exists(folder / ".new.txt.12345-0-0.tmp"));
        EXPECT_FALSE(std::filesystem::exists(folder / ".new.txt.1-22-3.tmp"));
    }
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"backup/ridings_data.vtq", "new.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.fileNames(), expected);
    EXPECT_EQ(readFile(folder / "new.txt"), crlfLines({"Liberal", "5"}));
}

#ifndef _WIN32

// A source that grows between Load's count of its lines and its copy: the gauge never leaves 0
// to 100, also when the count was 0, and every line is copied. (On Windows no one may write the
// source while Load holds it open.)
TEST_F(FileSafety, ASourceThatGrowsWhileLoadRunsKeepsTheGaugeInRange) {
    for (const int linesCounted : {0, 10}) {
        SCOPED_TRACE(std::to_string(linesCounted) + " lines counted");
        // "line 0" to "line 9" are 8 bytes each with their line ends.
        const std::string counted = numberedLines(static_cast<std::size_t>(linesCounted) * 8);
        const std::string grown = counted + numberedLines(20000);
        writeFile(folder / "backup/ridings_data.vtq", counted);
        calls.beforeSeek = [&] { writeFile(folder / "backup/ridings_data.vtq", grown); };
        window.events.clear();
        ASSERT_EQ(load(), "(no error)");
        for (const std::string& event : window.eventsOfKind("gauge: ")) {
            const int percent = std::stoi(event.substr(7));
            EXPECT_TRUE(percent >= 0 && percent <= 100) << event;
        }
        EXPECT_TRUE(readFile(folder / "new.txt") == grown);
    }
}

#endif

// A folder, or on POSIX a named pipe, in the place of the source is refused, and the refused
// open keeps nothing open: two hundred Loads leave the process's open files as they were.
TEST_F(FileSafety, RefusedSourcesKeepNoFileOpen) {
    const Path source = folder / "backup/ridings_data.vtq";
    std::vector<std::function<void()>> makers = {
        [&] { std::filesystem::create_directories(source); }};
#ifndef _WIN32
    makers.emplace_back([&] { ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0); });
#endif
    for (const auto& make : makers) {
        std::filesystem::remove_all(source);
        std::filesystem::create_directories(source.parent_path());
        make();
        const int openBefore = test_support::openFileCount();
        for (int load = 0; load < 200; ++load) {
            ASSERT_EQ(errorMessage([&] { processing::compactSource(window, folder.path()); }),
                      "File access denied");
        }
        EXPECT_EQ(test_support::openFileCount(), openBefore);
    }
}

#ifndef _WIN32

TEST_F(FileSafety, NewFilesGetThePermissionsTheUmaskAllows) {
    writeFile(folder / "backup/ridings_data.vtq", crlfLines({"Liberal", "5"}));
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {002, 0664}}) {
        std::filesystem::remove(folder / "new.txt");
        const mode_t previous = ::umask(mask);
        const std::string message = load();
        ::umask(previous);
        ASSERT_EQ(message, "(no error)");
        struct stat status {};
        ASSERT_EQ(::stat((folder / "new.txt").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << "under umask " << mask;
    }
}

#endif

}  // namespace
