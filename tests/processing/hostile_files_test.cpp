// Files no one should have to read, read all the same: each gives its clear error or its right
// result, and memory grows with the longest line at most.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/errors.h"
#include "processing/passes.h"
#include "test_support.h"

using processing::compactSource;
using processing::tallyShares;
using test_support::errorMessage;
using test_support::readFile;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;

// What errorMessage returns when the pass throws nothing.
const std::string kNoError = "(no error)";

namespace {

class HostileFiles : public testing::Test {
  protected:
    void writeSource(std::string_view bytes) {
        writeFile(folder / "backup/ridings_data.vtq", bytes);
    }

    // Each runs a pass and returns the message of the error that stopped it. Convert/Save takes
    // the shares of the last Calculate, unchanged.
    std::string load() {
        return errorMessage([this] { compactSource(window, folder.path()); });
    }
    std::string calculate() {
        // If the tally throws, the assignment does not happen: shares keeps its earlier values, or
        // the zeros it starts with.
        return errorMessage([this] { shares = tallyShares(window, folder.path()); });
    }
    std::string save() {
        return errorMessage(
            [this] { test_support::rescale(window, folder.path(), shares, shares); });
    }

    ScratchFolder folder;
    RecordingWindow window;
    processing::PartyShares shares{};
};

TEST_F(HostileFiles, OneLineOfAHundredMegabytesWithoutLineEnd) {
    std::string line;
    line.resize(100'000'000, 'v');
    writeSource(line);
    EXPECT_EQ(load(), kNoError);
    // The two extra bytes are the CR LF that the pass writes after the line, though the source
    // ends without one.
    EXPECT_EQ(std::filesystem::file_size(folder / "new.txt"), line.size() + 2);
    // The line names no party, so no votes are added up and a share would be 0 / 0.
    EXPECT_EQ(calculate(), "Invalid floating point operation");
}

TEST_F(HostileFiles, AHundredMegabyteVoteLineIsNamedShortly) {
    std::string workingCopy = "Liberal\r\n";
    workingCopy.resize(workingCopy.size() + 100'000'000, '7');
    workingCopy += "x\r\n";
    writeFile(folder / "new.txt", workingCopy);
    workingCopy.clear();
    const std::string message = calculate();
    // The message quotes only the first 256 characters of the line, then an ellipsis (E2 80 A6 in
    // UTF-8), so its length does not grow with the line.
    EXPECT_EQ(message, "'" + std::string(256, '7') + "\xE2\x80\xA6' is not a valid integer value");
}

TEST_F(HostileFiles, OnlyLineEndsOrOnlyCtrlZ) {
    // None of these sources holds a line with text, so the working copy exists but is empty, and
    // the tally again has a total of zero.
    for (const std::string& source :
         {std::string(100'000, '\r'), std::string(100'000, '\x1A'), std::string("\r\n\r\n\r")}) {
        writeSource(source);
        EXPECT_EQ(load(), kNoError);
        EXPECT_EQ(readFile(folder / "new.txt"), "");
        EXPECT_EQ(calculate(), "Invalid floating point operation");
    }
}

TEST_F(HostileFiles, NulBytesEndAVoteLineButAreCopied) {
    // The length is given because a plain literal would end at its first NUL. The lines with their
    // ends are 9 + 9 + 7 + 3 = 28 bytes.
    const std::string source("Liberal\r\n12\0junk\r\nGreen\r\n\0\r\n", 28);
    writeSource(source);
    EXPECT_EQ(load(), kNoError);
    EXPECT_EQ(readFile(folder / "new.txt"), source);
    // The first count stops at its NUL and reads as 12. The second starts with a NUL, so nothing
    // is left of it to convert.
    EXPECT_EQ(calculate(), "'' is not a valid integer value");
    writeSource(std::string("Liberal\r\n12\0junk\r\nGreen\r\n  4\0\r\n", 31));
    EXPECT_EQ(load(), kNoError);
    EXPECT_EQ(calculate(), kNoError);
    // The counts read as 12 and 4, leading blanks allowed, so of 16 votes Liberal has 12 / 16 =
    // 7500 ten-thousandths and Green 2500.
    EXPECT_EQ(shares[0], 7500);
    EXPECT_EQ(shares[4], 2500);
}

#ifndef _WIN32
TEST_F(HostileFiles, BackupThatIsASymbolicLinkLoop) {
    // A relative link target is resolved from the folder that holds the link, so this link leads
    // to itself.
    std::filesystem::create_directory_symlink("backup", folder / "backup");
    EXPECT_EQ(load(), "Invalid filename");
}
#endif

TEST_F(HostileFiles, WorkingCopyThatIsAFolder) {
    // The inner folder keeps new.txt from being removed as an empty directory, and shows
    // afterwards whether its content survived.
    std::filesystem::create_directories(folder / "new.txt" / "inside");
    writeSource("Liberal\r\n5\r\n");
    EXPECT_EQ(calculate(), "File access denied");
    EXPECT_EQ(save(), "File access denied");
    EXPECT_EQ(load(), "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new.txt" / "inside"));
    // The failed load and save leave no temporary file behind.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"backup/ridings_data.vtq"});
}

}  // namespace
