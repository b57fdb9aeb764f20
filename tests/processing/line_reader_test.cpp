/*
 * Checks how LineReader cuts a file into lines and how it reports files it cannot open or read.
 * Most cases write raw bytes to a scratch file, then loop over atEnd and readLine and compare the
 * result with the expected lines. CR or CR LF ends a line, LF alone is data, and Ctrl-Z ends the
 * file wherever it stands. Separate tests cover the edge of the read buffer, reading past the end,
 * rewinding, and the search for a CR that takes a plain byte range.
 */
#include "processing/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/errors.h"
#include "test_support.h"

using processing::EInOutError;
using processing::LineReader;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

// Asks atEnd before each read, because readLine at the end gives an empty line that could not be
// told from a real one. Each line is stored as a string of its own before the next read.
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
    // Becomes part of the test's name through CaseName, so it must be unique and made of letters,
    // digits or underscores.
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

// A line end closes a line and does not open another, so "a\r\n" is one line, while "\r\n" alone
// is one empty line. In CtrlZAfterCr the byte after the CR is not LF, so the CR ends "a" by itself
// and the Ctrl-Z then ends the data without adding an empty line. Literals are split after \x1A
// where the next letter is a hex digit.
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
    // Reading on is allowed and does not throw. A caller that expects a vote count after the last
    // line gets "", which does not parse as an integer.
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_EQ(reader.readLine(), "");
}

TEST(LineReader, RewindStartsAgainAtTheFirstLine) {
    ScratchFolder folder;
    // The data ends in Ctrl-Z instead of a line end, so rewind must also undo the end reached
    // through that byte.
    writeFile(folder / "data", "a\r\nb\x1A");
    LineReader reader(folder / "data");
    EXPECT_EQ(reader.readLine(), "a");
    EXPECT_EQ(reader.readLine(), "b");
    EXPECT_TRUE(reader.atEnd());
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
    // The constructor opens the file, so the error comes before any line is asked for.
    EXPECT_EQ(test_support::errorMessage<EInOutError>(
                  [&] { LineReader reader(folder / GetParam().path); }),
              GetParam().message);
}

// A missing file and a missing folder on the way to it have different messages, and a folder
// opened as a file counts as denied access.
INSTANTIATE_TEST_SUITE_P(
    Format, OpenFailures,
    testing::Values(OpenFailure{"MissingFile", "sub/missing", "File not found"},
                    OpenFailure{"MissingFolder", "missing/file", "Invalid filename"},
                    OpenFailure{"FolderInThePlaceOfTheFile", "sub", "File access denied"}),
    test_support::CaseName());

TEST(LineReader, ReadFailureIsAnIoError) {
    ScratchFolder folder;
    writeFile(folder / "data", "a\r\n");
    test_support::FailingCall calls(test_support::FailingCall::Kind::Read, 1,
                                    native_error::kReadFault);
    // Installed before the reader exists so that its calls go through the failing object. That
    // object is declared first and so outlives the scope that uses it.
    processing::ScopedSystemCalls scoped(calls);
    LineReader reader(folder / "data");
    // The constructor stands outside the check, so the failure has to come from readLine. Code 30
    // has no wording of its own and is shown as a number.
    EXPECT_EQ(test_support::errorMessage<EInOutError>([&] { reader.readLine(); }), "I/O error 30");
}

}  // namespace

namespace {

TEST(LineReader, FindsTheFirstCarriageReturnAtEveryOffset) {
    // Lengths from 0 to 40 with a CR at each offset try many starts and remainders for a search
    // that takes several bytes at a time. The round with position equal to length has no CR and
    // must give nullptr.
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t position = 0; position <= length; ++position) {
            std::string bytes(length, '\x8D');  // a byte that differs from CR in one bit only
            if (position < length) {
                bytes[position] = '\r';
                // The bytes after the first CR are CRs too, so a search that returned a later
                // match would be caught.
                std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(position) + 1, bytes.end(),
                          '\r');
            }
            const char* found =
                processing::findCarriageReturn(bytes.data(), bytes.data() + bytes.size());
            const char* expected = position < length ? bytes.data() + position : nullptr;
            EXPECT_EQ(found, expected) << "length " << length << ", CR at " << position;
        }
    }
}

}  // namespace
