#include "processing/text/plain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The same run found one line at a time.
processing::LineRun expectedRun(const std::string& bytes) {
    std::size_t start = 0;
    std::uint64_t lines = 0;
    while (start < bytes.size() && bytes[start] != '/' && bytes[start] != '\r') {
        const std::size_t cr = bytes.find('\r', start);
        if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') {
            break;
        }
        start = cr + 2;
        ++lines;
    }
    return {start, lines};
}

// Lines of every length, mostly plain, with now and then an empty line, a "/" line, a lone CR
// or LF, or a cut-off last line, at every position relative to the 64-byte masks.
TEST(PlainLines, FindsTheRunALineByLineReadingFinds) {
    std::mt19937 random(11);
    const std::string pieces[] = {"", "/", "//x", "\r", "\n", "a\rb", "x\n"};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const int lines = static_cast<int>(random() % 40);
        for (int line = 0; line < lines; ++line) {
            if (random() % 12 == 0) {
                bytes += pieces[random() % std::size(pieces)];
            }
            bytes += std::string(random() % 70, static_cast<char>('a' + line % 26));
            if (random() % 30 != 0) {
                bytes += "\r\n";
            }
        }
        // Whatever follows the end must not change the result.
        const std::string padded = bytes + std::string(processing::kMaskBytes, '\r');
        const processing::LineRun run = processing::plainLines(padded.data(), bytes.size());
        const processing::LineRun expected = expectedRun(bytes);
        ASSERT_EQ(run.bytes, expected.bytes) << testing::PrintToString(bytes);
        ASSERT_EQ(run.lines, expected.lines) << testing::PrintToString(bytes);
    }
}

}  // namespace
