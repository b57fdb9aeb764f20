// How the passes treat files on Windows as careful Windows programs do: a replaced file keeps its
// attributes, a temporary file stays out of sight, another program's brief lock is waited out,
// and every outcome of ReplaceFileW leaves the old file or the complete new one in place.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "processing/files/system_calls.h"
#include "processing/passes.h"
#include "test_support.h"

using namespace test_support;
using std::chrono::milliseconds;

namespace {

const std::string kSource = crlfLines({"Liberal", "5", "Green", "3"});
const std::string kRescaled = crlfLines({"Liberal", "2", "Green", "3"});  // Liberal 5000 -> 2500
const std::string kEarlier = "earlier\r\n";
const std::vector<std::string> kDataFiles{"backup/ridings_data.vtq", "new.txt", "ridings_data.vtq"};

// Convert/Save with Liberal's share halved, after Calculate.
void convertSave(const ScratchFolder& folder) {
    RecordingWindow window;
    test_support::calculateThenSave(window, folder.path(), 0, 2500);
}

DWORD attributes(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

TEST(WindowsReplace, ReplacedFileKeepsItsAttributes) {
    // A hidden file stays hidden, and a plain one stays plain, though the temporary file that
    // takes its place was hidden.
    for (const DWORD given :
         {static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED),
          static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)}) {
        ScratchFolder folder;
        writeFile(folder / "backup/ridings_data.vtq", kSource);
        for (const char* target : {"new.txt", "ridings_data.vtq"}) {
            writeFile(folder / target, kEarlier);
            ASSERT_TRUE(::SetFileAttributesW((folder / target).c_str(), given));
        }
        // What the file system keeps of them (Wine keeps no not-content-indexed attribute).
        const DWORD workingCopyBefore = attributes(folder / "new.txt");
        const DWORD resultBefore = attributes(folder / "ridings_data.vtq");

        RecordingWindow window;
        processing::compactSource(window, folder.path());
        EXPECT_EQ(readFile(folder / "new.txt"), kSource);
        EXPECT_EQ(attributes(folder / "new.txt"), workingCopyBefore) << given;

        convertSave(folder);
        EXPECT_EQ(readFile(folder / "ridings_data.vtq"), kRescaled);
        EXPECT_EQ(attributes(folder / "ridings_data.vtq"), resultBefore) << given;
        EXPECT_EQ(folder.fileNames(), kDataFiles);
    }
}

// The real calls, noting the attributes each new file has when it is created.
class CreatedFiles : public processing::SystemCalls {
  public:
    processing::SystemError createNew(const std::filesystem::path& path,
                                      processing::FileHandle& file) override {
        const processing::SystemError error = SystemCalls::createNew(path, file);
        created.push_back(attributes(path));
        return error;
    }
    std::vector<DWORD> created;
};

TEST(WindowsReplace, TemporaryFileIsHiddenAndTheResultAnOrdinaryFile) {
    ScratchFolder folder;
    writeFile(folder / "backup/ridings_data.vtq", kSource);
    CreatedFiles calls;
    processing::ScopedSystemCalls installed(calls);
    RecordingWindow window;
    processing::compactSource(window, folder.path());
    ASSERT_EQ(calls.created.size(), 1U);
    EXPECT_NE(calls.created[0] & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(attributes(folder / "new.txt") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              0U);
}

// Another program that opens a file without sharing it and closes it after `hold`, or sooner
// when told to.
class BriefLock {
  public:
    BriefLock(const std::filesystem::path& path, milliseconds hold)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)),
          holder_([this, hold] {
              std::unique_lock<std::mutex> lock(mutex_);
              released_.wait_for(lock, hold, [this] { return releaseNow_; });
              ::CloseHandle(handle_);
          }) {}
    ~BriefLock() { release(); }
    BriefLock(const BriefLock&) = delete;
    BriefLock& operator=(const BriefLock&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

    void release() {
        if (holder_.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                releaseNow_ = true;
            }
            released_.notify_one();
            holder_.join();
        }
    }

  private:
    HANDLE handle_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool releaseNow_ = false;
    std::thread holder_;
};

struct LockCase {
    const char* name;
    const char* lockedFile;
    std::function<void(const ScratchFolder&)> pass;
};

class BriefLocks : public testing::TestWithParam<LockCase> {
  protected:
    // The folder as Calculate left it, with an earlier result.
    BriefLocks() {
        writeFile(folder / "backup/ridings_data.vtq", kSource);
        writeFile(folder / "new.txt", kSource);
        writeFile(folder / "ridings_data.vtq", kEarlier);
    }
    ScratchFolder folder;
};

TEST_P(BriefLocks, AreWaitedOut) {
    BriefLock lock(folder / GetParam().lockedFile, milliseconds(300));
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(errorMessage([&] { GetParam().pass(folder); }), "(no error)");
    lock.release();
    EXPECT_EQ(readFile(folder / "new.txt"), kSource);
    EXPECT_EQ(readFile(folder / "backup/ridings_data.vtq"), kSource);
    EXPECT_EQ(folder.fileNames(), kDataFiles);
}

TEST_P(BriefLocks, ThatLastAreReportedAfterAboutASecond) {
    const std::string result = readFile(folder / "ridings_data.vtq");
    BriefLock lock(folder / GetParam().lockedFile, milliseconds(5000));
    ASSERT_TRUE(lock.held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorMessage([&] { GetParam().pass(folder); }), "I/O error 32");
    const auto waited = std::chrono::steady_clock::now() - start;
    lock.release();  // the rest of the five seconds need not pass
    EXPECT_GE(waited, milliseconds(900));
    EXPECT_LT(waited, milliseconds(3000));
    EXPECT_EQ(readFile(folder / "new.txt"), kSource);
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), result);
    EXPECT_EQ(folder.fileNames(), kDataFiles);
}

INSTANTIATE_TEST_SUITE_P(EachFileOfAPass, BriefLocks,
                         testing::Values(LockCase{"Source", "backup/ridings_data.vtq",
                                                  [](const ScratchFolder& f) {
                                                      RecordingWindow window;
                                                      processing::compactSource(window, f.path());
                                                  }},
                                         LockCase{"WorkingCopy", "new.txt",
                                                  [](const ScratchFolder& f) {
                                                      RecordingWindow window;
                                                      processing::compactSource(window, f.path());
                                                  }},
                                         LockCase{"Result", "ridings_data.vtq", convertSave}),
                         CaseName());

// ReplaceFileW giving one of its documented partial outcomes, doing to the files what it says.
class PartialReplace : public processing::SystemCalls {
  public:
    explicit PartialReplace(DWORD outcome) : outcome_(outcome) {}
    processing::SystemError replaceFile(const std::filesystem::path& target,
                                        const std::filesystem::path& /*replacement*/,
                                        const std::filesystem::path& backup) override {
        if (outcome_ == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file went to the backup name; the new one did not take its place.
            ::MoveFileExW(target.c_str(), backup.c_str(), 0);
        }
        return static_cast<processing::SystemError>(outcome_);
    }

  private:
    DWORD outcome_;
};

// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, and the first `failingMoves` moves refused after it: the
// old file cannot be put back, and then maybe the new one cannot be moved in either.
class PartialReplaceWithoutWayBack : public PartialReplace {
  public:
    explicit PartialReplaceWithoutWayBack(int failingMoves)
        : PartialReplace(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), failingMoves_(failingMoves) {}
    processing::SystemError moveFile(const std::filesystem::path& from,
                                     const std::filesystem::path& to) override {
        if (failingMoves_ > 0) {
            --failingMoves_;
            return ERROR_ACCESS_DENIED;
        }
        return SystemCalls::moveFile(from, to);
    }

  private:
    int failingMoves_;
};

TEST(WindowsReplace, AnOldFileThatCannotGoBackGivesWayToTheNewOne) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", kSource);
    writeFile(folder / "ridings_data.vtq", kEarlier);
    ASSERT_TRUE(::SetFileAttributesW((folder / "ridings_data.vtq").c_str(), FILE_ATTRIBUTE_HIDDEN));
    PartialReplaceWithoutWayBack calls(1);
    processing::ScopedSystemCalls installed(calls);
    EXPECT_EQ(errorMessage([&] { convertSave(folder); }), "(no error)");
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), kRescaled);
    EXPECT_NE(attributes(folder / "ridings_data.vtq") & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"new.txt", "ridings_data.vtq"}));
}

TEST(WindowsReplace, WhereNeitherFileCanTakeThePlaceTheOldOneStaysWhole) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", kSource);
    writeFile(folder / "ridings_data.vtq", kEarlier);
    PartialReplaceWithoutWayBack calls(2);
    processing::ScopedSystemCalls installed(calls);
    EXPECT_EQ(errorMessage([&] { convertSave(folder); }),
              "I/O error " + std::to_string(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
    std::vector<std::string> holdingTheOldFile;
    for (const std::string& name : folder.fileNames()) {
        if (readFile(folder / name) == kEarlier) {
            holdingTheOldFile.push_back(name);
        }
    }
    EXPECT_EQ(holdingTheOldFile.size(), 1U) << "the old file is lost or doubled";
}

TEST(WindowsReplace, EveryPartialOutcomeLeavesTheOldFileAndNoTemporaryFile) {
    for (const DWORD outcome :
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
          ERROR_UNABLE_TO_REMOVE_REPLACED}) {
        ScratchFolder folder;
        writeFile(folder / "new.txt", kSource);
        writeFile(folder / "ridings_data.vtq", kEarlier);
        PartialReplace calls(outcome);
        processing::ScopedSystemCalls installed(calls);
        EXPECT_EQ(errorMessage([&] { convertSave(folder); }),
                  "I/O error " + std::to_string(outcome));
        EXPECT_EQ(readFile(folder / "ridings_data.vtq"), kEarlier) << outcome;
        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"new.txt", "ridings_data.vtq"}))
            << outcome;
    }
}

}  // namespace
