#include "scenario_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(ScenarioText, IsReadInTheEncodingItWasSavedIn) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"Bloc Qu\xC3\xA9"s
         "b\xC3\xA9"s
         "cois",
         "Bloc Qu\u00e9b\u00e9cois"},
        {"\xEF\xBB\xBFoutput", "output"},  // UTF-8's byte-order mark dropped
        {"Bloc Qu\xE9"s
         "b\xE9"s
         "cois",
         "Bloc Qu\u00e9b\u00e9cois"},                 // Windows-1252
        {"\x80 \x9C", "\u20ac \u0153"},               // Windows-1252's own letters: the euro, oe
        {"\xC0\xAF", "\u00c0\u00af"},                 // an overlong UTF-8 form is no UTF-8
        {"\xED\xA0\x80", "\u00ed\u00a0\u20ac"},       // nor is a surrogate
        {"\xF0\x9F\x97\xB3", "\U0001F5F3"},           // beyond the first plane
        {"\xFF\xFEL\0i\0b\0\xE9\0"s, "Lib\u00e9"},    // UTF-16, little-endian
        {"\xFE\xFF\0L\0i\0b\0\xE9"s, "Lib\u00e9"},    // and big-endian
        {"\xFF\xFE\x3D\xD8\xF3\xDD"s, "\U0001F5F3"},  // a surrogate pair
        {"\xFF\xFE\x3D\xD8"
         "a\0"s,
         "\ufffda"},  // half a pair
        {"\xFF\xFE"
         "a\0b"s,
         "a\ufffd"},  // half a unit at the end
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scenarioTextAsUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
