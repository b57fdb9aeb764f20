/*
 * Pins down how text is cut into lines: a CR, alone or followed by an LF, ends a line, an LF alone
 * is data, and Ctrl-Z ends the data. The reader tests write bytes into a scratch folder and
 * compare what LineReader returns, with rows of LineCase driving both reading and counting. Files
 * around 1 MiB put line ends on the edges of the read buffer. The byte-mask and CR-counting
 * helpers run on memory instead, against slow results computed here byte by byte.
 */
#include "processing/text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "processing/errors.h"
#include "processing/text/line_ends.h"
#include "test_support.h"

using processing::EInOutError;
using processing::LineReader;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

// Asks atEnd before each read, because readLine also returns an empty string past the end and so
// cannot by itself tell an empty line from no line.
std::vector<std::string> readAllLines(const std::filesystem::path& path) {
    LineReader reader(path);
    std::vector<std::string> lines;
    while (!reader.atEnd()) {
        lines.emplace_back(reader.readLine());
    }
    reader.close();
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, ReadsTheLinesOfTheFormat) {
    ScratchFolder folder;
    writeFile(folder / "data", GetParam().bytes);
    EXPECT_EQ(readAllLines(folder / "data"), GetParam().lines);
}

const std::string kLongLine(3'000'000, 'x');  // longer than any read buffer

// A hex escape takes in every hex digit that follows, so \x1A stands in a literal of its own where
// the next character is c or a. The NUL row passes its lengths, since a C string would stop at the
// NUL. In "a\r\rb" the first CR ends "a", the second ends an empty line, and "b" is a last line
// without an end.
INSTANTIATE_TEST_SUITE_P(
    Format, LineRules,
    testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"CrAlone", "a\rb\r", {"a", "b"}},
        LineCase{"LfAloneIsAnOrdinaryByte", "a\nb\n", {"a\nb\n"}},
        LineCase{"Mixed", "a\r\nb\rc\r\n", {"a", "b", "c"}},
        LineCase{"TwoCrsMakeAnEmptyLine", "a\r\rb", {"a", "", "b"}},
        LineCase{"LfCrIsAnLfThenALineEnd", "a\n\r\nb", {"a\n", "b"}},
        LineCase{"LastLineWithoutLineEnd", "a\r\nb", {"a", "b"}},
        LineCase{"OnlyALineEnd", "\r\n", {""}},
        LineCase{"CtrlZEndsTheData",
                 "a\r\nb\x1A"
                 "c\r\nd\r\n",
                 {"a", "b"}},
        LineCase{"CtrlZFirst",
                 "\x1A"
                 "a\r\n",
                 {}},
        LineCase{"CtrlZAfterCr", "a\r\x1A\nb", {"a"}},
        LineCase{"NulIsAnOrdinaryByte", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        LineCase{"ByteOrderMarkBelongsToTheFirstLine", "\xEF\xBB\xBFx\r\n", {"\xEF\xBB\xBFx"}},
        LineCase{"LineLongerThanTheBuffer", kLongLine + "\r\nb", {kLongLine, "b"}},
        LineCase{"LongLastLine", "a\r\n" + kLongLine, {"a", kLongLine}}),
    test_support::CaseName());

TEST(LineReader, CrLfSplitAcrossTwoBlocksIsOneLineEnd) {
    // Put the CR at every position around the 1 MiB boundary of the read buffer.
    for (std::size_t length : {1048574U, 1048575U, 1048576U}) {
        ScratchFolder folder;
        const std::string first(length, 'a');
        // With 1048575 bytes before it, the CR is the last byte of the first 1 MiB block and its
        // LF the first byte of the second; taking that LF as data would make the second line
        // "\nb".
        writeFile(folder / "data", first + "\r\nb\r\n");
        EXPECT_EQ(readAllLines(folder / "data"), (std::vector<std::string>{first, "b"}))
            << "first line of " << length << " bytes";
    }
}

TEST(LineReader, ReadingAtTheEndYieldsAnEmptyLine) {
    ScratchFolder folder;
    writeFile(folder / "data", "a\r\n");
    LineReader reader(folder / "data");
    EXPECT_EQ(reader.readLine(), "a");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_EQ(reader.readLine(), "");
}

TEST(LineReader, RewindStartsAgainAtTheFirstLine) {
    ScratchFolder folder;
    writeFile(folder / "data", "a\r\nb\x1A");
    LineReader reader(folder / "data");
    EXPECT_EQ(reader.readLine(), "a");
    EXPECT_EQ(reader.readLine(), "b");
    EXPECT_TRUE(reader.atEnd());
    // Ctrl-Z has already ended the data here, so rewind must undo that state as well as move back.
    reader.rewind();
    EXPECT_EQ(reader.readLine(), "a");
}

struct OpenFailure {
    const char* name;
    const char* path;  // inside the scratch folder, which holds the folder "sub"
    const char* message;
};

class OpenFailures : public testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailures, NameTheProblemAsTheFormatDoes) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "sub");
    EXPECT_EQ(test_support::errorMessage<EInOutError>(
                  [&] { LineReader reader(folder / GetParam().path); }),
              GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Format, OpenFailures,
    testing::Values(OpenFailure{"MissingFile", "sub/missing", "File not found"},
                    OpenFailure{"MissingFolder", "missing/file", "Invalid filename"},
                    OpenFailure{"FolderInThePlaceOfTheFile", "sub", "File access denied"}),
    test_support::CaseName());

TEST(LineReader, ReadFailureIsAnIoError) {
    ScratchFolder folder;
    writeFile(folder / "data", "a\r\n");
    // On POSIX kReadFault and kWriteFault are the same number, EIO, so the 30 expected here has to
    // come from the fact that a read failed.
    test_support::FailingCall calls(test_support::FailingCall::Kind::Read, 1,
                                    native_error::kReadFault);
    processing::ScopedSystemCalls scoped(calls);
    // Built outside the checked lambda, so the error has to come out of readLine and not out of
    // the constructor.
    LineReader reader(folder / "data");
    EXPECT_EQ(test_support::errorMessage<EInOutError>([&] { reader.readLine(); }), "I/O error 30");
}

}  // namespace

namespace {

// Bytes that differ from the one sought in one bit, and the bytes around it, are where a word
// trick fails.
std::uint64_t expectedMask(const std::string& bytes, char byte) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < processing::kMaskBytes; ++i) {
        // Bit i stands for byte i, so a sought byte at offsets 0 and 2 alone gives 5. The 64-bit
        // one keeps shifts of 32 and more defined.
        mask |= (bytes[i] == byte ? std::uint64_t{1} : 0U) << i;
    }
    return mask;
}

TEST(LineEnds, MasksMarkExactlyTheBytesSought) {
    const std::string fillers = std::string("\x8D\x0C\x0E\x0F\x1D\x4D\xFF\x00\n\x01\x80/.\xAF", 14);
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(processing::kMaskBytes, ' ');
        for (char& byte : bytes) {
            // Three of the 17 picks give a CR; the LF and the slash come from the fillers, so all
            // three sought bytes can turn up. The fixed seed makes each run test the same bytes.
            const auto pick = random() % (fillers.size() + 3);
            byte = pick < fillers.size() ? fillers[pick] : '\r';
        }
        for (const char sought : {'\r', '\n', '/'}) {
            EXPECT_EQ(processing::byteMask(bytes.data(), sought), expectedMask(bytes, sought))
                << round;
            EXPECT_EQ(processing::byteMaskPortable(bytes.data(), sought),
                      expectedMask(bytes, sought))
                << round;
        }
    }
}

TEST(LineEnds, CountsEveryCarriageReturn) {
    // Runs of CRs long enough to fill a byte counter many times over, at every alignment: every
    // byte a CR but for an LF every 5000 bytes, so that each counting lane meets thousands of
    // CRs in a row.
    std::string bytes(20000 + processing::kMaskBytes, '\r');
    for (std::size_t i = 0; i < bytes.size(); i += 5000) {
        bytes[i] = '\n';
    }
    for (const std::size_t start : {0U, 1U, 15U, 33U}) {
        for (const std::size_t size : {0U, 1U, 16U, 63U, 64U, 4080U, 4097U, 20000U - 33U}) {
            // LFs stand at 0, 5000 and so on: 4097 bytes from 0 hold 4096 CRs, while 4097 bytes
            // from 1 hold 4097.
            const auto expected =
                std::count(bytes.data() + start, bytes.data() + start + size, '\r');
            EXPECT_EQ(processing::countCarriageReturns(bytes.data() + start, size),
                      static_cast<std::uint64_t>(expected))
                << size << " bytes from " << start;
            EXPECT_EQ(processing::countCarriageReturnsPortable(bytes.data() + start, size),
                      static_cast<std::uint64_t>(expected))
                << size << " bytes from " << start;
        }
    }
}

class LineCounts : public testing::TestWithParam<LineCase> {};

// Load counts the source's lines without reading them one by one; the count must be the number
// of lines read.
TEST_P(LineCounts, CountsTheLinesThatAreRead) {
    ScratchFolder folder;
    writeFile(folder / "data", GetParam().bytes);
    LineReader reader(folder / "data");
    EXPECT_EQ(reader.skipAndCountLines(), GetParam().lines.size());
    EXPECT_TRUE(reader.atEnd());
    // Counting leaves the reader at the end, and rewind must make the first line readable again;
    // an empty file then gives the empty string.
    reader.rewind();
    EXPECT_EQ(reader.readLine(), GetParam().lines.empty() ? "" : GetParam().lines.front());
}

// Exactly 1 MiB; kBlock.substr(1) is one byte shorter, so a CR after it is the last byte of the
// first block.
const std::string kBlock(1U << 20U, 'a');

// `count` lines of `line`, each ended by a CR alone, and the lines read from them.
LineCase linesEndingInCr(const char* name, int count, const std::string& line) {
    LineCase lines{name, "", {}};
    for (int i = 0; i < count; ++i) {
        // An empty line adds just a CR, so 3000 of them are 3000 CRs in a row.
        lines.bytes += line + "\r";
        lines.lines.push_back(line);
    }
    return lines;
}

// The number of CRs is not the answer by itself: "a\r\n\n" has one CR but two lines, because the
// LF left over is a last line, and the CtrlZ row has three CRs but two lines, because the data
// ends before the last two. In CrEndsTheBlockLfAlone the second block holds only the LF of that CR
// and must not add a line.
INSTANTIATE_TEST_SUITE_P(
    Format, LineCounts,
    testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"CrAlone", "a\rb\r", {"a", "b"}}, LineCase{"LfAlone", "a\nb\n", {"a\nb\n"}},
        LineCase{"TwoCrs", "a\r\rb", {"a", "", "b"}},
        LineCase{"LfAfterCrLf", "a\r\n\n", {"a", "\n"}}, LineCase{"OnlyALineEnd", "\r\n", {""}},
        LineCase{"OnlyAnLf", "\n", {"\n"}}, LineCase{"CtrlZ", "a\r\nb\x1A\r\n\r\n", {"a", "b"}},
        LineCase{"CrLfAcrossBlocks", kBlock.substr(1) + "\r\nb", {kBlock.substr(1), "b"}},
        LineCase{"CrEndsTheBlockLfAlone", kBlock.substr(1) + "\r\n", {kBlock.substr(1)}},
        LineCase{"CrEndsTheBlockThenALine", kBlock.substr(1) + "\rb", {kBlock.substr(1), "b"}},
        LineCase{"LineAcrossBlocks", "a\r\n" + kBlock + "b", {"a", kBlock + "b"}},
        // Long runs of short lines: thousands of CRs for the counter, densely and sparsely.
        linesEndingInCr("ShortLinesEndingInCr", 3000, "fifteen bytes.."),
        linesEndingInCr("OneByteLinesEndingInCr", 3000, "x"),
        linesEndingInCr("EmptyLinesEndingInCr", 3000, "")),
    test_support::CaseName());

}  // namespace
