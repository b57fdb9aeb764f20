/*
 * Checks the arithmetic behind shares and ratios, together with the wording of errors. Votes
 * become shares through roundedQuotient, old and new shares become a factor through partyRatio,
 * and rescaleCount applies that factor to a count. The integer results are rounded half to even,
 * while generalFloatText rounds a half away from zero when it prints a ratio. The last tests cover
 * the messages for I/O codes and the full stop added when an error is reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "processing/errors.h"
#include "processing/numbers/general_float.h"
#include "processing/numbers/ratio.h"
#include "processing/numbers/rounding.h"

using namespace processing;

namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        // The largest case needs a long double with a 64-bit mantissa. A double would round it to
        // 2^63, which is already out of range.
        long double value;
        std::int64_t rounded;
    } cases[] = {{0.5L, 0},     {1.5L, 2},  {2.5L, 2},
                 {3.5L, 4},     {-0.5L, 0}, {-1.5L, -2},
                 {-2.5L, -2},   {2.49L, 2}, {2.51L, 3},
                 {160.8L, 161}, {0.0L, 0},  {9.2233720368547758e18L, 9223372036854775800LL}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
    }
}

TEST(Rounding, OutsideTheSixtyFourBitRangeIsAnInvalidOperation) {
    // 2^63 is the first value too large, while -2^63 is still valid, so the two limits are not
    // symmetric. NaN compares false with both, so a check that only looks for values beyond a
    // limit would let it through.
    EXPECT_THROW(roundHalfEven(9223372036854775808.0L), EInvalidOp);
    EXPECT_THROW(roundHalfEven(-1e30L), EInvalidOp);
    EXPECT_THROW(roundHalfEven(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_EQ(roundHalfEven(-9223372036854775808.0L), std::numeric_limits<std::int64_t>::min());
}

TEST(Rounding, QuotientsAreRoundedAsTheTrueQuotient) {
    const struct {
        // The result is numerator x multiplier / denominator, rounded once from the exact
        // quotient. 3 x 10^18 times 10000 is 3 x 10^22, far above 2^64, so the product needs more
        // than 64 bits. In the case marked 2^63 - 1/2 the product is 2^64 - 1, and adding half the
        // divisor before dividing would overflow 64 bits. The tie there goes up to 2^63, the even
        // neighbour.
        std::uint64_t numerator, multiplier, denominator, rounded;
    } cases[] = {
        {1, 100, 8, 12},  // 12.5
        {3, 100, 8, 38},  // 37.5
        {5, 100, 8, 62},  // 62.5
        {7, 100, 8, 88},  // 87.5
        {1, 10000, 3, 3333},
        {1, 10000, 20000, 0},  // 0.5
        {3, 10000, 20000, 2},  // 1.5
        {300000, 10000, 1000000, 3000},
        {3'000'000'000'000'000'000ULL, 10000, 9'000'000'000'000'000'000ULL, 3333},
        {18446744073709551615ULL, 10000, 18446744073709551615ULL, 10000},
        // Products of 128 bits.
        {6'148'914'691'236'517'205ULL, 3, 2, 9'223'372'036'854'775'808ULL},  // 2^63 - 1/2
        {9'223'372'036'854'775'807ULL, 9'223'372'036'854'775'807ULL, 9'223'372'036'854'775'807ULL,
         9'223'372'036'854'775'807ULL},
        {200, 18'446'744'073'709'551'615ULL, 201, 18'354'969'227'571'693'149ULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundedQuotient(c.numerator, c.multiplier, c.denominator), c.rounded)
            << c.numerator << " x " << c.multiplier << " / " << c.denominator;
    }
}

struct FloatCase {
    double value;
    const char* separator;
    const char* text;
};

class GeneralFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(GeneralFloat, PrintsFifteenSignificantDigits) {
    EXPECT_EQ(generalFloatText(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Format, GeneralFloat,
    testing::Values(FloatCase{0.5, ".", "0.5"}, FloatCase{1.2, ".", "1.2"},
                    FloatCase{0.25, ".", "0.25"}, FloatCase{5.0, ".", "5"},
                    FloatCase{0.0, ".", "0"}, FloatCase{-0.0, ".", "0"}, FloatCase{1.0, ".", "1"},
                    FloatCase{-1.5, ".", "-1.5"}, FloatCase{2.0 / 3.0, ".", "0.666666666666667"},
                    FloatCase{2.0 / 3.0, ",", "0,666666666666667"}, FloatCase{0.1, ".", "0.1"},
                    FloatCase{1e-5, ".", "1E-5"}, FloatCase{1.5e-5, ",", "1,5E-5"},
                    FloatCase{0.0001, ".", "0.0001"}, FloatCase{0.00012345, ".", "0.00012345"},
                    FloatCase{123456789012345.0, ".", "123456789012345"},
                    FloatCase{1e15, ".", "1E15"}, FloatCase{2147483647.0, ".", "2147483647"},
                    FloatCase{1234567890123456.0, ".", "1.23456789012346E15"},
                    // Exactly a half in the sixteenth digit rounds away from zero.
                    FloatCase{1.0000000000000005, ".", "1"},  // just below the half
                    FloatCase{0.125, ".", "0.125"},
                    FloatCase{100000000000000.5, ".", "100000000000001"},
                    FloatCase{-100000000000000.5, ".", "-100000000000001"},
                    FloatCase{999999999999999.5, ".", "1E15"}, FloatCase{1e-300, ".", "1E-300"}));

TEST(Ratio, NewShareOverOldShare) {
    // The old share comes first: 600 / 500 = 1.2. An old share below 1 is not divided by, and the
    // new share itself becomes the ratio, so 0 to 5 gives 5.
    EXPECT_EQ(generalFloatText(partyRatio(500, 600), "."), "1.2");
    EXPECT_EQ(partyRatio(400, 100), 0.25);
    EXPECT_EQ(partyRatio(0, 5), 5.0);
    EXPECT_EQ(partyRatio(-3, 7), 7.0);
    EXPECT_EQ(partyRatio(100, 0), 0.0);
    EXPECT_EQ(partyRatio(300, 300), 1.0);
}

TEST(Ratio, ShareLeftAtZeroKeepsTheCounts) {
    // Without this case the rule for old shares below 1 would give a ratio of 0 and wipe out the
    // party's counts, or -2 and turn their signs.
    EXPECT_EQ(partyRatio(0, 0), 1.0);
    EXPECT_EQ(partyRatio(-2, -2), 1.0);
}

TEST(Ratio, CountsAreRescaledInExtendedPrecisionAndRoundedHalfToEven) {
    EXPECT_EQ(rescaleCount(134, partyRatio(500, 600)), 161);
    EXPECT_EQ(rescaleCount(10, 0.25), 2);
    EXPECT_EQ(rescaleCount(14, 0.25), 4);
    EXPECT_EQ(rescaleCount(-10, 0.25), -2);
    EXPECT_EQ(rescaleCount(7, 5.0), 35);
    // The square of 2147483647 takes 62 bits, more than a double holds exactly. The result is a
    // 64-bit number and may lie outside the range of a vote count, which the caller has to check.
    EXPECT_EQ(rescaleCount(2147483647, 2147483647.0), 4611686014132420609LL);
}

TEST(Errors, MessagesOfTheIoCodes) {
    const struct {
        // Codes without a text fall back to "I/O error" and the number. 112 is one of them,
        // although 101 reads "Disk full".
        int code;
        const char* message;
    } cases[] = {{2, "File not found"},
                 {3, "Invalid filename"},
                 {4, "Too many open files"},
                 {5, "File access denied"},
                 {100, "Read beyond end of file"},
                 {101, "Disk full"},
                 {106, "Invalid numeric input"},
                 {32, "I/O error 32"},
                 {112, "I/O error 112"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ioErrorMessage(c.code), c.message);
        // The exception must carry the same text as the plain lookup.
        EXPECT_STREQ(EInOutError(c.code).what(), c.message);
    }
}

TEST(Errors, ReportAddsAFullStopAfterALetterOrDigitOnly) {
    const struct {
        // The last byte decides. A slash gets a full stop as well, and so does é, whose last UTF-8
        // byte is A9. An empty message has no last byte and stays empty.
        const char* message;
        const char* shown;
    } cases[] = {{"File not found", "File not found."},
                 {"I/O error 112", "I/O error 112."},
                 {"'x' is not a valid integer value", "'x' is not a valid integer value."},
                 {"'' is not", "'' is not."},
                 {"ends in a quote'", "ends in a quote'"},
                 {"ends in a space ", "ends in a space "},
                 {"Done.", "Done."},
                 {"minus-", "minus-"},
                 {"slash/", "slash/."},
                 {"caf\xC3\xA9", "caf\xC3\xA9."},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(errorReportText(c.message), c.shown);
    }
}

}  // namespace
