#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "processing/errors.h"
#include "processing/passes.h"
#include "test_support.h"

using processing::kPartyCount;
using processing::PartyShares;
using processing::tallyShares;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;
using Lines = std::vector<std::string>;

namespace {

PartyShares sharesOf(std::initializer_list<std::pair<int, std::int32_t>> nonZero) {
    PartyShares shares{};
    for (const auto& [party, share] : nonZero) {
        shares[party] = share;
    }
    return shares;
}

struct TallyCase {
    const char* name;
    std::string workingCopy;
    PartyShares shares;
};

class Tally : public testing::TestWithParam<TallyCase> {};

TEST_P(Tally, ReturnsEachPartysVotesPerTenThousand) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", GetParam().workingCopy);
    RecordingWindow window;
    EXPECT_EQ(tallyShares(window, folder.path()), GetParam().shares);
}

std::string repeated(const std::string& block, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += block;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Shares, Tally,
    testing::Values(
        TallyCase{"NoOverflowOfTheProduct",
                  "Liberal\r\n300000\r\nConservative\r\n600000\r\nGreen\r\n100000\r\n",
                  sharesOf({{0, 3000}, {1, 6000}, {4, 1000}})},
        TallyCase{"ThirdsRoundDown", "Liberal\r\n1\r\nConservative\r\n1\r\nIndependent\r\n1\r\n",
                  sharesOf({{0, 3333}, {1, 3333}, {12, 3333}})},
        TallyCase{"OneAndSeven", "Communist\r\n1\r\nLibertarian\r\n7\r\n",
                  sharesOf({{10, 1250}, {11, 8750}})},
        TallyCase{"HalvesGoToTheEvenNeighbour",
                  "Liberal\r\n1\r\nConservative\r\n3\r\nGreen\r\n19996\r\n",
                  sharesOf({{0, 0}, {1, 2}, {4, 9998}})},
        TallyCase{"BlocksOfOnePartyAddUpAcrossTheFile",
                  "Liberal\r\n1\r\nRiding 2\r\nLiberal\r\n$2\r\nGreen\r\n  +3\r\n",
                  sharesOf({{0, 5000}, {4, 5000}})},
        TallyCase{"ZeroAndNegativeCountsAreIgnored",
                  "Liberal\r\n0\r\nLiberal\r\n-50\r\nGreen\r\n10\r\n", sharesOf({{4, 10000}})},
        TallyCase{"MarkerLineIsSkipped", "Liberal\r\n/incumbent\r\n30\r\nGreen\r\n/\r\n10\r\n",
                  sharesOf({{0, 7500}, {4, 2500}})},
        TallyCase{"BlocQuebecoisInWindows1252",
                  "Bloc Qu\xE9"
                  "b\xE9"
                  "cois\r\n5\r\nGreen\r\n5\r\n",
                  sharesOf({{3, 5000}, {4, 5000}})},
        TallyCase{"LinesOutsideBlocksAreSkipped",
                  "10001\r\nAvalon\r\nliberal\r\nx\r\nLiberal\r\n7\r\n", sharesOf({{0, 10000}})},
        TallyCase{"SumsPastTwoBillion",
                  repeated("Liberal\r\n2000000000\r\nConservative\r\n1000000000\r\n", 3),
                  sharesOf({{0, 6667}, {1, 3333}})}),
    test_support::CaseName());

TEST(TallySteps, LogsEachStepAndDoesNothingElseToTheWindow) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", "Liberal\r\n1\r\nIndependent\r\n3\r\n");
    RecordingWindow window;
    EXPECT_EQ(tallyShares(window, folder.path()), sharesOf({{0, 2500}, {12, 7500}}));
    EXPECT_EQ(window.events, (Lines{"log: Calculating party totals...", "log: Done.",
                                    "log: Calculating votes per 10,000...", "log: Done."}));
}

struct TallyFailure {
    const char* name;
    std::string workingCopy;
    std::string message;
    Lines log;  // what the log holds when the pass stops
};

class TallyFailures : public testing::TestWithParam<TallyFailure> {};

TEST_P(TallyFailures, StopThePassWithTheirError) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", GetParam().workingCopy);
    RecordingWindow window;
    EXPECT_EQ(test_support::errorMessage([&] { tallyShares(window, folder.path()); }),
              GetParam().message);
    EXPECT_EQ(window.log, GetParam().log);
}

const Lines kStoppedWhileCounting{"Calculating party totals..."};
const Lines kStoppedWhileDividing{"Calculating party totals...", "Done.",
                                  "Calculating votes per 10,000..."};

INSTANTIATE_TEST_SUITE_P(
    Errors, TallyFailures,
    testing::Values(TallyFailure{"InvalidVoteLine", "Liberal\r\n12 \r\n",
                                 "'12 ' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"PartyNameAsLastLine", "Green\r\n5\r\nLiberal\r\n",
                                 "'' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"MarkerAsLastLine", "Liberal\r\n/m\r\n",
                                 "'' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"TwoMarkerLines", "Liberal\r\n/a\r\n/b\r\n5\r\n",
                                 "'/b' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"PartyNameWhereTheCountBelongs", "Liberal\r\n/a\r\nGreen\r\n5\r\n",
                                 "'Green' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"NoPositiveCount", "Liberal\r\n0\r\nGreen\r\n-4\r\n",
                                 "Invalid floating point operation", kStoppedWhileDividing},
                    TallyFailure{"EmptyWorkingCopy", "", "Invalid floating point operation",
                                 kStoppedWhileDividing}),
    test_support::CaseName());

TEST(TallySteps, MissingWorkingCopyIsFileNotFound) {
    ScratchFolder folder;
    RecordingWindow window;
    EXPECT_EQ(test_support::errorMessage<processing::EInOutError>(
                  [&] { tallyShares(window, folder.path()); }),
              "File not found");
    EXPECT_TRUE(window.events.empty());
}

}  // namespace

namespace {

// Files of a few megabytes are summed in two halves at once. Wherever the middle of the file
// falls, in or around a block, every block must count once, as in one reading from the start.
TEST(TallyInHalves, EveryBlockCountsOnceWhereverTheMiddleFalls) {
    constexpr int kBlocks = 60000;  // two runs of blocks of over 1 MiB each
    const std::string before = repeated("Riding\r\nMarijuana\r\n1\r\n", kBlocks);
    const std::string after = repeated("Riding\r\nCommunist\r\n1\r\n", kBlocks);
    const std::string middle = "Conservative\r\n/marker\r\n" + std::to_string(2 * kBlocks) + "\r\n";
    for (std::size_t padding = 0; padding <= 2 * middle.size() + 4; ++padding) {
        ScratchFolder folder;
        std::string workingCopy(padding, '.');
        workingCopy.append("\r\n").append(before).append(middle).append(after);
        writeFile(folder / "new.txt", workingCopy);
        RecordingWindow window;
        EXPECT_EQ(tallyShares(window, folder.path()), sharesOf({{1, 5000}, {5, 2500}, {10, 2500}}))
            << "padding " << padding;
    }
}

TEST(TallyInHalves, WithNoPlaceToSplitTheFileIsReadInOne) {
    // Back-to-back blocks: no two lines in a row without a party name.
    const std::string workingCopy =
        repeated("Liberal\r\n1\r\nGreen\r\n/m\r\n3\r\n", 80000) + "Liberal\r\n3\r\n";
    ScratchFolder folder;
    writeFile(folder / "new.txt", workingCopy);
    RecordingWindow window;
    EXPECT_EQ(tallyShares(window, folder.path()), sharesOf({{0, 2500}, {4, 7500}}));
}

const std::string kHalf = repeated("Riding\r\nLiberal\r\n7\r\n", 70000);
const std::string kZeroHalf = repeated("Riding\r\nLiberal\r\n0\r\n", 70000);

INSTANTIATE_TEST_SUITE_P(
    InHalves, TallyFailures,
    testing::Values(TallyFailure{"TheFirstHalfsErrorComesFirst",
                                 kHalf + "Green\r\nfirst\r\n" + kHalf + "Green\r\nsecond\r\n",
                                 "'first' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"AnErrorInTheSecondHalf", kHalf + kHalf + "Green\r\nsecond\r\n",
                                 "'second' is not a valid integer value", kStoppedWhileCounting},
                    TallyFailure{"CtrlZInTheFirstHalfEndsTheData",
                                 kZeroHalf + "\x1A" + kHalf + "Green\r\nsecond\r\n",
                                 "Invalid floating point operation", kStoppedWhileDividing}),
    test_support::CaseName());

}  // namespace
