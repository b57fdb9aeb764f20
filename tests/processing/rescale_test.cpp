#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "processing/errors.h"
#include "processing/numbers/ratio.h"
#include "processing/passes.h"
#include "processing/roster.h"
#include "test_support.h"

using processing::kPartyCount;
using processing::PartyShares;
using test_support::crlfLines;
using test_support::readFile;
using test_support::RecordingWindow;
using test_support::rescale;
using test_support::ScratchFolder;
using test_support::writeFile;
using Lines = std::vector<std::string>;

namespace {

PartyShares allShares(std::int32_t value) {
    PartyShares shares{};
    shares.fill(value);
    return shares;
}

PartyShares withShare(PartyShares shares, int party, std::int32_t value) {
    shares[party] = value;
    return shares;
}

class Rescale : public testing::Test {
  protected:
    // Runs Convert/Save on the working copy with Liberal (party 0) going from currentShare to
    // wantedShare and every other party keeping 100.
    std::string rescaled(const std::string& workingCopy, std::int32_t currentShare,
                         std::int32_t wantedShare) {
        writeFile(folder / "new.txt", workingCopy);
        rescale(window, folder.path(), withShare(allShares(100), 0, currentShare),
                withShare(allShares(100), 0, wantedShare));
        return readFile(folder / "ridings_data.vtq");
    }

    ScratchFolder folder;
    RecordingWindow window;
};

TEST_F(Rescale, MultipliesEveryCountOfThePartyByItsRatio) {
    const struct {
        std::int32_t currentShare;
        std::int32_t wantedShare;
        const char* count;
        const char* result;
    } cases[] = {
        {500, 600, "134", "161"},  // 160.8
        {400, 100, "10", "2"},     // 2.5, a tie, to the even neighbour
        {400, 100, "14", "4"},     // 3.5, a tie, to the even neighbour
        {400, 100, "-10", "-2"},   // negative counts are rescaled too
        {0, 5, "7", "35"},         // current share below 1: the wanted share is the ratio
        {100, 0, "7", "0"},
        // Ratio 1 keeps a count written in plain decimal and rewrites any other form of it.
        {300, 300, "0042", "42"},
        {300, 300, "+42", "42"},
        {300, 300, "  42", "42"},
        {300, 300, "$2A", "42"},
        {300, 300, "0x0", "0"},
        {300, 300, "-0", "0"},
        {300, 300, "0", "0"},
        {300, 300, "-17", "-17"},
        {300, 300, "2147483647", "2147483647"},
        {300, 300, "-2147483648", "-2147483648"},
        {300, 300, "123456789", "123456789"},
        {0, 0, "7", "7"},  // a share left at 0 keeps the counts
        {1, 2147483647, "1", "2147483647"},
        {100, 200, "-1073741824", "-2147483648"},  // the least count there is
        // Products within a hair of a half, where the ratio divided in extended precision
        // (a ratio divided in double gives 57) and the product formed in it decide the result.
        {4102, 115, "2051", "58"},
        {1856, 6092, "232", "761"},
        {9766, 5537, "4883", "2769"},
        {376, 5860, "47", "733"},
        {2168, 30, "542", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rescaled(crlfLines({"Liberal", c.count}), c.currentShare, c.wantedShare),
                  crlfLines({"Liberal", c.result}))
            << c.count << " at " << c.wantedShare << "/" << c.currentShare;
    }
}

TEST_F(Rescale, CopiesEverythingElseLineForLine) {
    const std::string workingCopy =
        crlfLines({"10001", "Avalon", "Liberal", "/incumbent", "30", "Green", "20", "Liberal", "10",
                   "liberal", "10", "Bloc Qu\351b\351cois", "8"});
    EXPECT_EQ(rescaled(workingCopy, 100, 200),
              crlfLines({"10001", "Avalon", "Liberal", "/incumbent", "30", "Green", "20", "Liberal",
                         "20", "liberal", "10", "Bloc Qu\351b\351cois", "8"}));
}

TEST_F(Rescale, EveryLineOfTheNewFileEndsWithCrLf) {
    // A working copy edited by hand may end its lines otherwise; an LF alone is part of a line.
    EXPECT_EQ(rescaled("10001\rLiberal\r\n7\rGreen\n\r\n5", 100, 100),
              crlfLines({"10001", "Liberal", "7", "Green\n", "5"}));
    EXPECT_EQ(rescaled("10001\rLiberal\r7\rLiberal\r/marker\r7\rGreen\r5", 100, 300),
              crlfLines({"10001", "Liberal", "21", "Liberal", "/marker", "7", "Green", "5"}));
}

TEST_F(Rescale, TwoMarkerLinesAreCopiedWithoutError) {
    const std::string workingCopy = crlfLines({"Liberal", "/a", "/b", "5"});
    EXPECT_EQ(rescaled(workingCopy, 100, 300), workingCopy);
}

TEST_F(Rescale, LogsThirteenRatiosInRosterOrder) {
    writeFile(folder / "new.txt", "");
    PartyShares oldShares = allShares(100);
    PartyShares newShares = allShares(100);
    oldShares[0] = 500, newShares[0] = 600;
    oldShares[1] = 300, newShares[1] = 200;
    oldShares[2] = 0, newShares[2] = 0;
    oldShares[3] = 100000, newShares[3] = 1;
    rescale(window, folder.path(), oldShares, newShares, ",");
    EXPECT_EQ(window.log,
              (Lines{"Calculating ratios...", "Ratio 0: 1,2", "Ratio 1: 0,666666666666667",
                     "Ratio 2: 1", "Ratio 3: 1E-5", "Ratio 4: 1", "Ratio 5: 1", "Ratio 6: 1",
                     "Ratio 7: 1", "Ratio 8: 1", "Ratio 9: 1", "Ratio 10: 1", "Ratio 11: 1",
                     "Ratio 12: 1", "Done.", "Creating new ridings_data.vtq...", "Done."}));
    EXPECT_EQ(window.events.back(), "message: Done.");
}

TEST_F(Rescale, TwoRunsWriteTheSameFile) {
    const std::string first = rescaled(crlfLines({"Liberal", "134"}), 500, 600);
    EXPECT_EQ(rescaled(crlfLines({"Liberal", "134"}), 500, 600), first);
}

struct RescaleFailure {
    const char* name;
    std::string workingCopy;
    std::int32_t wantedShare;  // of Liberal, whose current share is 100
    // The complete text, because a count out of range has to name the count, its line and the
    // value it would have become.
    std::string message;
};

class RescaleFailures : public testing::TestWithParam<RescaleFailure> {};

TEST_P(RescaleFailures, LeaveTheEarlierFileWholeAndNoPartialFile) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", GetParam().workingCopy);
    writeFile(folder / "ridings_data.vtq", "earlier\r\n");
    RecordingWindow window;
    EXPECT_EQ(test_support::errorMessage([&] {
                  rescale(window, folder.path(), allShares(100),
                          withShare(allShares(100), 0, GetParam().wantedShare));
              }),
              GetParam().message);
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), "earlier\r\n");
    EXPECT_EQ(folder.fileNames(), (Lines{"new.txt", "ridings_data.vtq"}));
    EXPECT_TRUE(window.eventsOfKind("message").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RescaleFailures,
    testing::Values(
        RescaleFailure{"InvalidVoteLine", crlfLines({"Green", "5", "Liberal", "\t5"}), 100,
                       "'\t5' is not a valid integer value"},
        RescaleFailure{"PartyNameAsLastLine", crlfLines({"Green", "5", "Liberal"}), 100,
                       "'' is not a valid integer value"},
        RescaleFailure{"CountOutOfRange", crlfLines({"Green", "5", "Liberal", "30000000"}), 10000,
                       "The count 30000000 on line 4 of new.txt rescales to 3000000000, outside "
                       "the range of a vote count; nothing was written"},
        // Lines that end in a CR alone are read one by one; every line counts the same.
        RescaleFailure{"CountOutOfRangeAfterLinesEndingInCr", "Green\r5\rLiberal\r30000000\r",
                       10000,
                       "The count 30000000 on line 4 of new.txt rescales to 3000000000, outside "
                       "the range of a vote count; nothing was written"},
        // Every line before the count is counted: one that names no party, and a marker line
        // with the count after it, which is read as an ordinary line.
        RescaleFailure{"CountOutOfRangeAfterAStrayLineAndAMarkerBlock",
                       crlfLines({"District 7", "Green", "/kept", "5", "Liberal", "30000000"}),
                       10000,
                       "The count 30000000 on line 6 of new.txt rescales to 3000000000, outside "
                       "the range of a vote count; nothing was written"},
        RescaleFailure{"CountOutOfRangeAfterAStrayLineAndAMarkerBlockEndingInCr",
                       "District 7\rGreen\r/kept\r5\rLiberal\r30000000\r", 10000,
                       "The count 30000000 on line 6 of new.txt rescales to 3000000000, outside "
                       "the range of a vote count; nothing was written"},
        RescaleFailure{"CountOneBelowTheRange", crlfLines({"Green", "5", "Liberal", "-715827883"}),
                       300,
                       "The count -715827883 on line 4 of new.txt rescales to -2147483649, "
                       "outside the range of a vote count; nothing was written"}),
    test_support::CaseName());

TEST(RescaleFaults, DiskFullLeavesTheEarlierFileWhole) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", crlfLines({"Liberal", "10"}));
    writeFile(folder / "ridings_data.vtq", "earlier\r\n");
    RecordingWindow window;
    test_support::FailingCall calls(test_support::FailingCall::Kind::Write, 1,
                                    native_error::kDiskFull);
    processing::ScopedSystemCalls scoped(calls);
    EXPECT_EQ(test_support::errorMessage<processing::EInOutError>(
                  [&] { rescale(window, folder.path(), allShares(100), allShares(100)); }),
              "I/O error 112");
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), "earlier\r\n");
    EXPECT_EQ(folder.fileNames(), (Lines{"new.txt", "ridings_data.vtq"}));
}

TEST(RescaleFaults, MissingWorkingCopyIsFileNotFound) {
    ScratchFolder folder;
    RecordingWindow window;
    EXPECT_EQ(test_support::errorMessage<processing::EInOutError>(
                  [&] { rescale(window, folder.path(), allShares(100), allShares(100)); }),
              "File not found");
    EXPECT_EQ(folder.fileNames(), Lines{});
}

}  // namespace

namespace {

// What Convert/Save returns is what it did: its ratios, and the sums of the counts it wrote as
// Calculate adds up the file it wrote, marker lines, negative counts and both line ends
// included, so that the shares of the new file are known without reading it again.
TEST(RescaleResult, TellsTheRatiosAndTheSharesOfTheFileItWrote) {
    std::mt19937 random(7);
    std::string workingCopy;
    int markers = 0;
    for (int block = 0; block < 3000; ++block) {
        const int party = static_cast<int>(random() % kPartyCount);
        const char* end = random() % 5 == 0 ? "\r" : "\r\n";
        workingCopy += std::string(processing::kRoster[party].key) + end;
        if (random() % 17 == 0) {
            workingCopy += std::string("/marker") + end;
            ++markers;
        }
        workingCopy += std::to_string(static_cast<int>(random() % 5000) - 200) + end;
        if (random() % 7 == 0) {
            workingCopy += std::string("a district's name") + end;
        }
    }
    ScratchFolder folder;
    writeFile(folder / "new.txt", workingCopy);
    RecordingWindow window;
    const PartyShares current = processing::tallyShares(window, folder.path());
    PartyShares wanted = current;
    wanted[0] = 4500;
    wanted[3] = 100;
    const processing::RescaleResult result = processing::rescaleCounts(
        window, folder.path(), processing::givenShares(current, wanted), ".");
    for (int party = 0; party < kPartyCount; ++party) {
        EXPECT_EQ(result.ratios[party], processing::partyRatio(current[party], wanted[party]));
    }
    EXPECT_EQ(result.markedBlocks, markers);

    ScratchFolder written;
    writeFile(written / "new.txt", readFile(folder / "ridings_data.vtq"));
    EXPECT_EQ(processing::sharesOfSums(result.writtenSums),
              processing::tallyShares(window, written.path()));
    EXPECT_NE(processing::sharesOfSums(result.writtenSums), current);
}

}  // namespace
