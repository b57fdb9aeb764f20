/*
 * Runs compactSource on small sources and compares new.txt byte for byte with what is expected,
 * along with the events the pass sends to its window. Each test writes backup/ridings_data.vtq in
 * a scratch folder, runs the pass there, then reads the working copy or the recorded events. The
 * gauge tests rest on a separate integer model of the rounding, and the last tests check that a
 * failed pass leaves an earlier working copy as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/errors.h"
#include "processing/passes.h"
#include "test_support.h"

using processing::compactSource;
using processing::EInOutError;
using test_support::crlfLines;
using test_support::FailingCall;
using test_support::readFile;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;
using Lines = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture for each test, so folder and window start fresh; within one test
// the window gathers the events of every pass run on it.
class Compaction : public testing::Test {
  protected:
    void writeSource(std::string_view bytes) {
        writeFile(folder / "backup/ridings_data.vtq", bytes);
    }
    std::string workingCopy() const { return readFile(folder / "new.txt"); }

    ScratchFolder folder;
    RecordingWindow window;
};

TEST_F(Compaction, DropsEmptyAndCommentLinesAndKeepsTheRestByteForByte) {
    // Only "// " and "///" open a comment here: "//" and "//x" stay. The name is split into pieces
    // because a hex escape takes every hex digit after it, so "\xE9b" would be one escape; the
    // octal \351 below ends after three digits.
    writeSource(
        "/// header\r\n"
        "// a comment\r\n"
        "// \r\n"
        "\r\n"
        "//\r\n"
        "//x\r\n"
        "/marker\r\n"
        "/\r\n"
        "a\r\n"
        " // spaced\r\n"
        "Bloc Qu\xE9"
        "b\xE9"
        "cois\r"
        "42\n"
        "\r\n"
        "last");
    compactSource(window, folder.path());
    EXPECT_EQ(workingCopy(), crlfLines({"//", "//x", "/marker", "/", "a", " // spaced",
                                        "Bloc Qu\351b\351cois", "42\n", "last"}));
}

TEST_F(Compaction, LineEndsOfEveryKindGiveTheSameWorkingCopy) {
    // The last source holds \032 (Ctrl-Z), which ends the text: "b" is kept as a line and "c" is
    // dropped.
    for (const char* source : {"a\r\nb\r\n", "a\rb\r", "a\r\nb\r", "a\rb", "a\r\n\r\nb\032c\r\n"}) {
        writeSource(source);
        compactSource(window, folder.path());
        EXPECT_EQ(workingCopy(), "a\r\nb\r\n") << source;
    }
}

// A lone LF is an ordinary byte, so both LFs stay inside the one line, which then gets its own CR
// LF.
TEST_F(Compaction, SourceWithLfAloneIsOneLine) {
    writeSource("Liberal\n100\n");
    compactSource(window, folder.path());
    EXPECT_EQ(workingCopy(), "Liberal\n100\n\r\n");
}

TEST_F(Compaction, LogsItsStagesDrivesTheGaugeAndSaysItIsDone) {
    // Dropped lines count towards the gauge too: eight lines give eight steps. Halves round to the
    // even number, so 12.5 shows as 12 and 37.5 as 38.
    writeSource(crlfLines({"1", "2", "// 3", "4", "", "6", "7", "8"}));
    compactSource(window, folder.path());
    EXPECT_EQ(window.events,
              (Lines{"clear log", "log: Reading ridings_data.vtq...", "log: Done.",
                     "log: Compressing data and copying to new.txt...", "gauge shown", "gauge: 12",
                     "gauge: 25", "gauge: 38", "gauge: 50", "gauge: 62", "gauge: 75", "gauge: 88",
                     "gauge: 100", "gauge hidden", "log: Done.", "message: File Loaded"}));
}

TEST_F(Compaction, SetsTheGaugeOnlyWhenItsValueChanges) {
    std::string source;
    for (int line = 0; line < 1000; ++line) {
        source += "x\r\n";
    }
    writeSource(source);
    compactSource(window, folder.path());
    const Lines gauge = window.eventsOfKind("gauge: ");
    ASSERT_EQ(gauge.size(), 101U);
    EXPECT_EQ(gauge.front(), "gauge: 0");
    EXPECT_EQ(gauge.back(), "gauge: 100");
}

// The values a gauge set after every line would show, each once.
Lines gaugeValuesLineByLine(int lineCount) {
    Lines values;
    // No percentage is -1, so a first value of 0 is listed too.
    int shown = -1;
    for (int done = 1; done <= lineCount; ++done) {
        const int quotient = done * 100 / lineCount;
        // Comparing twice the remainder with the divisor finds halves without floating point. For
        // 3 of 8 lines, 300 / 8 is 37 remainder 4; twice 4 equals 8 and 37 is odd, so the result
        // is 38.
        const int twiceRemainder = 2 * (done * 100 % lineCount);
        const int percent =
            quotient +
            (twiceRemainder > lineCount || (twiceRemainder == lineCount && quotient % 2 == 1) ? 1
                                                                                              : 0);
        if (percent != shown) {
            values.push_back("gauge: " + std::to_string(percent));
            shown = percent;
        }
    }
    return values;
}

TEST_F(Compaction, RunsOfLinesMoveTheGaugeAsLineByLine) {
    // Plain lines are taken in runs; the gauge must still show every value in turn.
    const char* const kinds[] = {"plain line", "", "// comment", "/marker", "x\ry"};
    // Counts on both sides of 100 and 200 make the gauge skip or repeat values: the first line of
    // 199 rounds to 1, the first of 201 to 0.
    for (const int lineCount : {1, 3, 8, 99, 100, 101, 199, 201, 1234, 7777}) {
        std::string source;
        int lines = 0;
        for (int i = 0; lines < lineCount; ++i) {
            const std::string kind = kinds[i % 7 < 5 ? 0 : (i / 7) % 5];
            // The lone CR makes this entry two lines, so it is passed over when only one is still
            // wanted; the next i goes on with another kind.
            if (kind == "x\ry" && lines + 2 > lineCount) {
                continue;
            }
            source += kind + "\r\n";
            lines += kind == "x\ry" ? 2 : 1;
        }
        RecordingWindow lineWindow;
        writeSource(source);
        compactSource(lineWindow, folder.path());
        EXPECT_EQ(lineWindow.eventsOfKind("gauge: "), gaugeValuesLineByLine(lineCount))
            << lineCount << " lines";
    }
}

// With no lines there is no percentage to set, yet the gauge is still shown and hidden and the
// pass ends normally.
TEST_F(Compaction, EmptySourceGivesAnEmptyWorkingCopy) {
    writeSource("");
    compactSource(window, folder.path());
    EXPECT_EQ(workingCopy(), "");
    EXPECT_EQ(window.events,
              (Lines{"clear log", "log: Reading ridings_data.vtq...", "log: Done.",
                     "log: Compressing data and copying to new.txt...", "gauge shown",
                     "gauge hidden", "log: Done.", "message: File Loaded"}));
}

TEST_F(Compaction, MissingSourceOrFolderFailsAfterClearingTheLog) {
    writeFile(folder / "new.txt", "earlier\r\n");
    window.appendLog("from before");
    // Forgets the event of the line just logged but keeps the log's text, so the empty log checked
    // below proves that the pass cleared it.
    window.events.clear();
    EXPECT_EQ(
        test_support::errorMessage<EInOutError>([&] { compactSource(window, folder.path()); }),
        "Invalid filename");
    std::filesystem::create_directory(folder / "backup");
    EXPECT_EQ(
        test_support::errorMessage<EInOutError>([&] { compactSource(window, folder.path()); }),
        "File not found");
    EXPECT_EQ(window.events, (Lines{"clear log", "clear log"}));
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(workingCopy(), "earlier\r\n");
}

TEST_F(Compaction, FailureWhileWritingLeavesTheEarlierWorkingCopyWhole) {
    writeSource(crlfLines({"Liberal", "100"}));
    writeFile(folder / "new.txt", "earlier\r\n");
    FailingCall calls(FailingCall::Kind::Write, 1, native_error::kDiskFull);
    {
        processing::ScopedSystemCalls scoped(calls);
        EXPECT_EQ(
            test_support::errorMessage<EInOutError>([&] { compactSource(window, folder.path()); }),
            "I/O error 112");
    }
    EXPECT_EQ(workingCopy(), "earlier\r\n");
    EXPECT_EQ(folder.fileNames(), (Lines{"backup/ridings_data.vtq", "new.txt"}));
    EXPECT_TRUE(window.eventsOfKind("message").empty());
    // Both lines were already counted when the write error surfaced, and the error skips the step
    // that hides the gauge.
    EXPECT_EQ(window.events.back(), "gauge: 100") << "the gauge stays shown";
}

}  // namespace
