/*
 * Checks that LineWriter ends each line with CR LF, copies other bytes as they are, and puts the
 * new contents in place only at commit. Until then the old target stays as it was; a writer
 * destroyed without commit, or stopped by an error, leaves just the old file in the folder. The
 * fault table makes one system call fail at a stage from opening to replacing, and checks both the
 * message and the files left.
 */
#include "processing/text/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/errors.h"
#include "test_support.h"

using processing::EInOutError;
using processing::LineWriter;
using test_support::FailingCall;
using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

TEST(LineWriter, EndsEveryLineWithCrLfAndReplacesTheTarget) {
    ScratchFolder folder;
    writeFile(folder / "out", "old contents");
    LineWriter writer(folder / "out");
    writer.writeLine("a");
    writer.writeLine("");
    // The LF inside the line is data: it is written as it is, and the CR LF follows it.
    writer.writeLine("\xE9\n");
    EXPECT_EQ(readFile(folder / "out"), "old contents") << "the target changed before commit";
    writer.commit();
    EXPECT_EQ(readFile(folder / "out"), "a\r\n\r\n\xE9\n\r\n");
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"out"});
}

TEST(LineWriter, WritesLinesLargerThanItsBuffer) {
    ScratchFolder folder;
    const std::string big(3'000'000, 'b');
    // After the three bytes of "a\r\n", this line of 1,048,575 bytes crosses the 1 MiB mark of the
    // output.
    const std::string justUnder((1U << 20) - 1, 'c');
    LineWriter writer(folder / "out");
    writer.writeLine("a");
    writer.writeLine(justUnder);
    writer.writeLine(big);
    writer.writeLine("z");
    writer.commit();
    EXPECT_EQ(readFile(folder / "out"), "a\r\n" + justUnder + "\r\n" + big + "\r\nz\r\n");
}

TEST(LineWriter, WithoutCommitLeavesTheTargetAndNoTemporaryFile) {
    ScratchFolder folder;
    writeFile(folder / "out", "kept");
    {
        // The inner block destroys the writer before the checks, so they see what its destructor
        // leaves.
        LineWriter writer(folder / "out");
        writer.writeLine("lost");
    }
    EXPECT_EQ(readFile(folder / "out"), "kept");
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"out"});
}

struct WriteFault {
    const char* name;
    FailingCall::Kind kind;
    int errorNumber;
    const char* message;
};

class WriteFaults : public testing::TestWithParam<WriteFault> {};

TEST_P(WriteFaults, LeaveTheTargetWholeAndReportTheError) {
    const WriteFault& fault = GetParam();
    ScratchFolder folder;
    writeFile(folder / "out", "kept");
    // writeFile and readFile use standard streams, not these system calls, so the first counted
    // call of the kind is the writer's own.
    FailingCall calls(fault.kind, 1, fault.errorNumber);
    processing::ScopedSystemCalls scoped(calls);
    // The error may come from the constructor, a write or the commit, so all three run in the
    // lambda; the writer is gone by the time the folder is listed.
    EXPECT_EQ(test_support::errorMessage<EInOutError>([&] {
                  LineWriter writer(folder / "out");
                  writer.writeLine("new");
                  writer.commit();
              }),
              fault.message);
    EXPECT_EQ(readFile(folder / "out"), "kept");
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"out"});
}

// On POSIX a write fault is EIO, the same number as a read fault, yet has to show as 29; a used-up
// quota shows the same 112 as a full disk.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaults,
    testing::Values(
        WriteFault{"DiskFull", FailingCall::Kind::Write, native_error::kDiskFull, "I/O error 112"},
        WriteFault{"AccessDenied", FailingCall::Kind::Open, native_error::kAccessDenied,
                   "File access denied"},
        WriteFault{"TooManyOpenFiles", FailingCall::Kind::Open, native_error::kTooManyOpenFiles,
                   "Too many open files"},
        WriteFault{"FlushFails", FailingCall::Kind::Flush, native_error::kWriteFault,
                   "I/O error 29"},
        WriteFault{"CloseFails", FailingCall::Kind::Close, native_error::kWriteFault,
                   "I/O error 29"},
        WriteFault{"RenameFails", FailingCall::Kind::Replace, native_error::kAccessDenied,
                   "File access denied"},
        // Written on the writer's thread, reported by the pass: a fault while
        // writing, not a full disk.
        WriteFault{"WriteFault", FailingCall::Kind::Write, native_error::kWriteFault,
                   "I/O error 29"},
        WriteFault{"UnlistedError", FailingCall::Kind::Write, native_error::kUnlisted,
                   native_error::kUnlistedMessage},
#ifndef _WIN32
        WriteFault{"ReadOnlyFileSystem", FailingCall::Kind::Open, EROFS, "File access denied"},
        WriteFault{"QuotaExceeded", FailingCall::Kind::Write, EDQUOT, "I/O error 112"},
#endif
        WriteFault{"UnlistedErrorOnCreate", FailingCall::Kind::Open, native_error::kUnlisted,
                   native_error::kUnlistedMessage}),
    test_support::CaseName());

TEST(LineWriter, MissingFolderIsInvalidFilename) {
    ScratchFolder folder;
    EXPECT_EQ(test_support::errorMessage<EInOutError>(
                  [&] { LineWriter writer(folder / "missing" / "out"); }),
              "Invalid filename");
}

TEST(LineWriter, FolderInThePlaceOfTheTargetIsAccessDenied) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "out");
    // A file cannot replace a folder, so one of these steps has to report it, and the folder must
    // stay, with nothing put into it.
    EXPECT_EQ(test_support::errorMessage<EInOutError>([&] {
                  LineWriter writer(folder / "out");
                  writer.writeLine("x");
                  writer.commit();
              }),
              "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "out"));
}

}  // namespace
