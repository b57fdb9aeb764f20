#include "processing/text/line_copier.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

// What a copy writes when it keeps every line, drops every line "drop" and writes "new" in the
// place of every line "old".
std::string copied(const std::string& bytes) {
    ScratchFolder folder;
    writeFile(folder / "in", bytes);
    processing::LineReader reader(folder / "in");
    processing::LineWriter writer(folder / "out");
    processing::LineCopier copier(reader, writer);
    while (!copier.atEnd()) {
        const std::string_view line = copier.readLine();
        if (line == "old") {
            copier.replace("new");
        } else if (line != "drop") {
            copier.keep(line);
        }
    }
    copier.finish();
    writer.commit();
    return readFile(folder / "out");
}

struct CopyCase {
    const char* name;
    std::string bytes;
    std::string written;
};

class LineCopies : public testing::TestWithParam<CopyCase> {};

TEST_P(LineCopies, WriteEveryKeptLineWithCrLf) {
    EXPECT_EQ(copied(GetParam().bytes), GetParam().written);
}

const std::string kBlock(1U << 20U, 'a');  // the size of a read block
const std::string kLong(2'500'000, 'b');

INSTANTIATE_TEST_SUITE_P(
    Runs, LineCopies,
    testing::Values(
        CopyCase{"Empty", "", ""}, CopyCase{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
        CopyCase{"OtherLineEndsBecomeCrLf", "a\rb\r\n\rc", "a\r\nb\r\n\r\nc\r\n"},
        CopyCase{"LfAloneStaysInTheLine", "a\nb\r\n", "a\nb\r\n"},
        CopyCase{"DroppedLinesBreakTheRun", "a\r\ndrop\r\nb\r\ndrop\r\n", "a\r\nb\r\n"},
        CopyCase{"ReplacedLine", "a\r\nold\r\nb\r\n", "a\r\nnew\r\nb\r\n"},
        CopyCase{"ReplacedLastLineWithoutLineEnd", "a\r\nold", "a\r\nnew\r\n"},
        CopyCase{"RunAcrossABlock", "x\r\n" + kBlock + "\r\ny\r\n", "x\r\n" + kBlock + "\r\ny\r\n"},
        CopyCase{"CrLfAcrossABlock", kBlock.substr(2) + "\r\ny\r\n",
                 kBlock.substr(2) + "\r\ny\r\n"},
        CopyCase{"CrAloneEndsABlock", kBlock.substr(1) + "\ry\r\n", kBlock.substr(1) + "\r\ny\r\n"},
        CopyCase{"LineLongerThanABlock", "drop\r\n" + kLong + "\r\nold\r\n" + kLong,
                 kLong + "\r\nnew\r\n" + kLong + "\r\n"},
        CopyCase{"CtrlZEndsTheData",
                 "a\r\nb\x1A"
                 "c\r\n",
                 "a\r\nb\r\n"}),
    test_support::CaseName());

}  // namespace
