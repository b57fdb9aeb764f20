// The Win32 helpers that need no window: the regional decimal symbol and the message that
// announces its change, the UTF-16 conversions, the controls' design names, the words of a
// command line and the console program's output redirected to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "command_line_words.h"
#include "console_stream.h"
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

TEST(CommandLineWords, WhatFollowsTheProgramsNameIsKeptAsTyped) {
    const struct {
        const wchar_t* commandLine;
        const wchar_t* after;
    } cases[] = {
        {L"datachanger", L""},
        {L"datachanger   ", L""},
        {L"datachanger \"C:\\My Data\" /x", L" \"C:\\My Data\" /x"},
        {L"datachanger\tdemo", L"\tdemo"},
        // A quoted name ends at its closing quote, spaces and all; a backslash escapes nothing.
        {L"\"C:\\Program Files\\Data Changer\\datachanger.com\" demo", L" demo"},
        {L"\"C:\\Tools\\\" demo", L" demo"},
        {L"\"datachanger\"demo", L" demo"},
        {L"\"C:\\Program Files\\datachanger.com", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argumentsAfterProgramName(c.commandLine), c.after) << c.commandLine;
    }
}

// Standard output redirected to a file: the console program's text as UTF-8, with CR LF line
// ends, each line in the file as soon as it ends.
TEST(ConsoleStream, WritesUtf8WithWindowsLineEndsToAFile) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "datachanger-console-stream.txt";
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE standardOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, file);
    const auto written = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        ConsoleStream stream(STD_OUTPUT_HANDLE);
        std::ostream out(&stream);
        out << "Bloc Qu\xC3\xA9"
               "b\xC3\xA9"
               "cois\t712\nTot";
        EXPECT_EQ(written(),
                  "Bloc Qu\xC3\xA9"
                  "b\xC3\xA9"
                  "cois\t712\r\n");
        out << "\t10000\r\n" << std::string(100000, 'x');
        EXPECT_TRUE(out.good());
    }
    EXPECT_EQ(written(),
              "Bloc Qu\xC3\xA9"
              "b\xC3\xA9"
              "cois\t712\r\nTot\t10000\r\n" +
                  std::string(100000, 'x'));
    ::SetStdHandle(STD_OUTPUT_HANDLE, standardOutput);
    ::CloseHandle(file);
    std::filesystem::remove(path);
}

TEST(ControlIds, NameEveryControlOfTheDesign) {
    EXPECT_EQ(control_id::name(control_id::kButton1), "Button1");
    EXPECT_EQ(control_id::name(control_id::shareField(ShareColumn::Wanted, 3)), "NBloc");
    EXPECT_EQ(control_id::name(control_id::totalField(ShareColumn::Current)), "Tot");
    EXPECT_EQ(control_id::name(control_id::kLabels + 16), "Label16");
    EXPECT_EQ(control_id::name(IDOK), "");
}

}  // namespace
