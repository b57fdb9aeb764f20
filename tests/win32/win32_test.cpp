// The Win32 window's helpers that need no window: the regional decimal symbol and the message
// that announces its change, the UTF-16 conversions, and the controls' design names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "control_ids.h"
#include "regional_settings.h"
#include "wide_text.h"

namespace {

TEST(RegionalSettings, DecimalSymbolIsTheRegionsOwn) {
    // The test runs once in a region with a decimal point and once with a comma (CMakeLists).
    const char* expected = std::getenv("EXPECTED_DECIMAL_SYMBOL");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(userDecimalSymbol(), expected);
}

TEST(RegionalSettings, OnlyAChangeOfTheIntlSectionIsAnnounced) {
    wchar_t intl[] = L"intl";
    wchar_t policy[] = L"Policy";
    EXPECT_TRUE(announcesRegionalChange(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(intl)));
    EXPECT_FALSE(announcesRegionalChange(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(policy)));
    EXPECT_FALSE(announcesRegionalChange(WM_SETTINGCHANGE, 0));
    EXPECT_FALSE(announcesRegionalChange(WM_SIZE, reinterpret_cast<LPARAM>(intl)));
}

TEST(WideText, RoundTripsEveryPlane) {
    const std::string text =
        "Bloc Qu\xC3\xA9"
        "b\xC3\xA9"
        "cois \xE2\x80\xA6 \xF0\x9F\x97\xB3";  // é, …, a ballot box
    EXPECT_EQ(toWide(text), L"Bloc Qu\u00e9b\u00e9cois \u2026 \U0001F5F3");
    EXPECT_EQ(toUtf8(toWide(text)), text);
    EXPECT_EQ(toUtf8(toWide("")), "");
}

TEST(ControlIds, NameEveryControlOfTheDesign) {
    EXPECT_EQ(control_id::name(control_id::kButton1), "Button1");
    EXPECT_EQ(control_id::name(control_id::shareField(ShareColumn::Wanted, 3)), "NBloc");
    EXPECT_EQ(control_id::name(control_id::totalField(ShareColumn::Current)), "Tot");
    EXPECT_EQ(control_id::name(control_id::kLabels + 16), "Label16");
    EXPECT_EQ(control_id::name(IDOK), "");
}

}  // namespace
