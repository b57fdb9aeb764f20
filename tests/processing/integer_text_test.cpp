/*
 * Checks how the text of shares and vote counts becomes a 32-bit integer and how bad text is
 * reported. Tables of valid and invalid text run through parseInteger, which answers with a value
 * or nullopt and does not throw for them. The later tests go through shareValue and voteCount,
 * which turn a refusal into an EConvertError that quotes the text. The last test covers the way
 * back, from number to decimal text.
 */
#include "processing/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "processing/errors.h"
#include "test_support.h"

using processing::parseInteger;

namespace {

struct IntegerCase {
    std::string text;
    // Holds nullopt where the text must be refused, which keeps a refusal apart from a valid 0.
    std::optional<std::int32_t> value;
};

class IntegerSyntax : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerSyntax, ReadsTheTextAsTheFormatSays) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Eight hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 and not an overflow. Leading
// zeros do not count towards the length in either base. The least value is written as -2147483647
// - 1 because 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Valid, IntegerSyntax,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"  42", 42}, IntegerCase{"+42", 42},
                    IntegerCase{"042", 42}, IntegerCase{"-42", -42}, IntegerCase{"0", 0},
                    IntegerCase{"-0", 0}, IntegerCase{"$2A", 42}, IntegerCase{"0x2A", 42},
                    IntegerCase{"0X2a", 42}, IntegerCase{"x2A", 42}, IntegerCase{"X2A", 42},
                    IntegerCase{"$A", 10}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"$000000002A", 42}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1},
                    IntegerCase{"0000000000000000000042", 42},
                    IntegerCase{std::string("42\0junk", 7), 42}));

// Blanks may lead but not trail, and a tab is not a blank. A sign cannot stand before a hex
// prefix, and $1FFFFFFFF is refused because it needs 33 bits. The byte order mark is a literal of
// its own, or the digits 42 would be read as part of the escape \xBF.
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
                    IntegerCase{"$G", std::nullopt}, IntegerCase{"4.2", std::nullopt},
                    IntegerCase{"\xEF\xBB\xBF"
                                "42",
                                std::nullopt},
                    IntegerCase{"1e3", std::nullopt}));

TEST(IntegerText, ConversionErrorsNameTheWholeText) {
    // The leading blanks are legal and the inner one is not, yet the message shows the text
    // unshortened.
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>(
                  [&] { processing::shareValue("  4 2"); }),
              "'  4 2' is not a valid integer value");
    EXPECT_EQ(
        test_support::errorMessage<processing::EConvertError>([&] { processing::voteCount(""); }),
        "'' is not a valid integer value");
}

TEST(IntegerText, MessageShowsTheTextUpToANulByte) {
    // The literal is split so that \0 and 12 do not merge into the octal escape \012. The length 4
    // carries the NUL and the digits after it into the string.
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>([&] {
                  processing::voteCount(
                      std::string("x\0"
                                  "12",
                                  4));
              }),
              "'x' is not a valid integer value");
}

TEST(IntegerText, VoteLineIsShownDecodedFromWindows1252) {
    // Byte E9 is é and 80 is the euro sign, shown in UTF-8 as C3 A9 and E2 82 AC. The literals
    // break before "bec" because b, e and c are hex digits and would extend the escape.
    EXPECT_EQ(test_support::errorMessage<processing::EConvertError>([&] {
                  processing::voteCount(
                      "Qu\xE9"
                      "bec \x80");
              }),
              "'Qu\xC3\xA9"
              "bec \xE2\x82\xAC' is not a valid integer value");
}

TEST(IntegerText, DecimalTextHasNoFill) {
    EXPECT_EQ(processing::decimalText(0), "0");
    EXPECT_EQ(processing::decimalText(161), "161");
    // The argument is wider than 32 bits, so a rescaled count can be shown even when it is outside
    // the range of a vote count.
    EXPECT_EQ(processing::decimalText(-2147483648LL), "-2147483648");
    EXPECT_EQ(processing::decimalText(4000000000LL), "4000000000");
}

}  // namespace
