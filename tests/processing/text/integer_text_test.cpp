#include "processing/text/integer_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "processing/errors.h"
#include "test_support.h"

using processing::parseInteger;

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

class IntegerSyntax : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerSyntax, ReadsTheTextAsTheFormatSays) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Valid, IntegerSyntax,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"  42", 42}, IntegerCase{"+42", 42},
                    IntegerCase{"042", 42}, IntegerCase{"-42", -42}, IntegerCase{"0", 0},
                    IntegerCase{"-0", 0}, IntegerCase{"$2A", 42}, IntegerCase{"0x2A", 42},
                    IntegerCase{"0X2a", 42}, IntegerCase{"x2A", 42}, IntegerCase{"X2A", 42},
                    IntegerCase{"$A", 10}, IntegerCase{"$FFFFFFFF", -1},
                    // Every hexadecimal digit, in both cases.
                    IntegerCase{"$ff", 255}, IntegerCase{"0xff", 255}, IntegerCase{"xFf", 255},
                    IntegerCase{"$0123456", 0x123456}, IntegerCase{"$789abcde", 0x789ABCDE},
                    IntegerCase{"$789ABCDE", 0x789ABCDE}, IntegerCase{"0x0F", 15},
                    IntegerCase{"$000000002A", 42}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1},
                    IntegerCase{"0000000000000000000042", 42},
                    IntegerCase{std::string("42\0junk", 7), 42}));

INSTANTIATE_TEST_SUITE_P(
    Invalid, IntegerSyntax,
    testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt},
                    IntegerCase{"42 ", std::nullopt}, IntegerCase{"\t42", std::nullopt},
                    IntegerCase{"4 2", std::nullopt}, IntegerCase{"+", std::nullopt},
                    IntegerCase{"- 4", std::nullopt}, IntegerCase{"+-4", std::nullopt},
                    IntegerCase{"2147483648", std::nullopt},
                    IntegerCase{"-2147483649", std::nullopt},
                    IntegerCase{"99999999999999999999", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
                    IntegerCase{"-$A", std::nullopt}, IntegerCase{"$1FFFFFFFF", std::nullopt},
                    IntegerCase{"$G", std::nullopt}, IntegerCase{"$g", std::nullopt},
                    IntegerCase{"$@", std::nullopt}, IntegerCase{"$`", std::nullopt},
                    IntegerCase{"$/", std::nullopt}, IntegerCase{"$:", std::nullopt},
                    IntegerCase{"a", std::nullopt}, IntegerCase{"4.2", std::nullopt},
                    IntegerCase{"\xEF\xBB\xBF"
                                "42",
                                std::nullopt},
                    IntegerCase{"1e3", std::nullopt}));

TEST(IntegerText, ConversionErrorsNameTheWholeText) {
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>(
                  [&] { processing::shareValue("  4 2"); }),
              "'  4 2' is not a valid integer value");
    EXPECT_EQ(
        test_support::errorMessage<processing::EConvertError>([&] { processing::voteCount(""); }),
        "'' is not a valid integer value");
}

TEST(IntegerText, MessageShowsTheTextUpToANulByte) {
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>([&] {
                  processing::voteCount(
                      std::string("x\0"
                                  "12",
                                  4));
              }),
              "'x' is not a valid integer value");
}

TEST(IntegerText, VoteLineIsShownDecodedFromWindows1252) {
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>([&] {
                  processing::voteCount(
                      "Qu\xE9"
                      "bec \x80");
              }),
              "'Qu\xC3\xA9"
              "bec \xE2\x82\xAC' is not a valid integer value");
}

// A vote line can be a whole file without line ends: the message shows its first 256
// characters and a mark where it was cut, never a part of a character.
TEST(IntegerText, LongTextIsShownCutBetweenCharacters) {
    std::string euros;
    for (int i = 0; i < 256; ++i) {
        euros += "€";
    }
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>(
                  [&] { processing::voteCount(std::string(300, '\x80')); }),
              "'" + euros + "…' is not a valid integer value");
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>(
                  [&] { processing::voteCount(std::string(256, '\x80')); }),
              "'" + euros + "' is not a valid integer value");
}

// The bytes where Windows-1252 differs from Latin-1, each shown as the character it is in the
// file's code page (the five it leaves undefined as the control of the same number).
TEST(IntegerText, BytesFrom80To9FAreShownAsTheirWindows1252Characters) {
    const char* const characters[32] = {"€",      "\u0081", "‚", "ƒ", "„", "…",      "†", "‡",
                                        "ˆ",      "‰",      "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
                                        "\u0090", "‘",      "’", "“", "”", "•",      "–", "—",
                                        "˜",      "™",      "š", "›", "œ", "\u009D", "ž", "Ÿ"};
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        EXPECT_EQ(test_support::errorMessage<processing::EConvertError>(
                      [&] { processing::voteCount(std::string(1, static_cast<char>(byte))); }),
                  std::string("'") + characters[byte - 0x80] + "' is not a valid integer value")
            << "byte " << byte;
    }
}

TEST(IntegerText, DecimalTextHasNoFill) {
    EXPECT_EQ(processing::decimalText(0), "0");
    EXPECT_EQ(processing::decimalText(161), "161");
    EXPECT_EQ(processing::decimalText(-2147483648LL), "-2147483648");
    EXPECT_EQ(processing::decimalText(4000000000LL), "4000000000");
}

}  // namespace

namespace {

// Up to eight bytes near the digits ('/' and ':' lie just outside them, 0xF9 to 0xFF carry when
// 6 is added), followed by digits that must not count.
TEST(IntegerText, EightDigitsAtOnceReadAsTheSyntaxDoes) {
    const std::string alphabet = std::string("0123456789/:+- \x00\xF9\xFA\xFF\x30\x39\x3A\x2F", 18);
    std::mt19937 random(3);
    for (int round = 0; round < 200000; ++round) {
        const std::size_t length = random() % 9;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += random() % 4 != 0 ? static_cast<char>('0' + random() % 10)
                                      : alphabet[random() % alphabet.size()];
        }
        const bool allDigits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        const std::string buffer = text + "99999999";
        const auto value = processing::eightDigitsValue(buffer.data(), text.size());
        ASSERT_EQ(value, allDigits ? parseInteger(text) : std::nullopt)
            << testing::PrintToString(text);
        if (allDigits) {
            const processing::VoteCount count =
                processing::bufferedVoteCount({buffer.data(), length});
            EXPECT_EQ(count.canonical, processing::decimalText(*value) == text) << text;
        }
    }
}

TEST(IntegerText, BufferedVoteCountsOfOtherFormsMatchTheSyntax) {
    for (const std::string text :
         {"  42", "+42", "$2A", "-0", "-17", "123456789", "2147483647", "-2147483648", "0x0"}) {
        const std::string buffer = text + "99999999";
        const processing::VoteCount count =
            processing::bufferedVoteCount({buffer.data(), text.size()});
        EXPECT_EQ(count.value, parseInteger(text)) << text;
        EXPECT_EQ(count.canonical, processing::decimalText(count.value) == text) << text;
    }
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>([] {
                  const std::string buffer = "12 99999999";
                  processing::bufferedVoteCount({buffer.data(), 3});
              }),
              "'12 ' is not a valid integer value");
}

}  // namespace
