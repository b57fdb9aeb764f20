// What the window does whatever toolkit shows it: the title, the decimal symbol, the gauge, the
// totals and the error report, driven through the handlers as a front end calls them.
#include "tform1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "application_title.h"
#include "gauge_face.h"
#include "processing/files/system_calls.h"
#include "recording_controls.h"
#include "scratch_files.h"

namespace {

TEST(ApplicationTitle, IsTheFileNameWithLaterLettersLowered) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:/Tools/DataChanger.exe", "Datachanger"},
        {"/usr/bin/datachanger", "datachanger"},
        {"/opt/xYZ.bin", "xyz"},
        {"/opt/My.Tool.exe", "My.tool"},
        {"/opt/\xC3\x89LECTION\xC3\x89S.exe", "\xC3\x89lection\xC3\xA9s"},  // Élections
    };
    for (const auto& c : cases) {
        const std::u8string path(reinterpret_cast<const char8_t*>(c.path));
        EXPECT_EQ(applicationTitle(std::filesystem::path(path)), c.title) << c.path;
    }
}

TEST(GaugeFace, HighContrastTakesTheSystemsColours) {
    using gauge_face::Colour;
    const gauge_face::SystemColours system{{0, 255, 255}, {0, 0, 0}, {255, 255, 255}};
    EXPECT_EQ(gauge_face::colours(false, system), gauge_face::kOwnColours);
    const gauge_face::Colours high = gauge_face::colours(true, system);
    EXPECT_EQ(high.done, (Colour{0, 255, 255}));     // the highlight
    EXPECT_EQ(high.toDo, (Colour{0, 0, 0}));         // the window
    EXPECT_EQ(high.frame, (Colour{255, 255, 255}));  // the window's text
    EXPECT_EQ(high.text, (Colour{255, 255, 255}));

    const struct {
        Colour window, text;
        bool high;
    } schemes[] = {
        {{0, 0, 0}, {255, 255, 255}, true},      // white on black
        {{255, 255, 255}, {0, 0, 0}, true},      // black on white
        {{0, 0, 0}, {255, 255, 0}, true},        // yellow on black
        {{239, 239, 239}, {0, 0, 0}, false},     // an ordinary light grey scheme
        {{53, 53, 53}, {255, 255, 255}, false},  // an ordinary dark scheme
        {{255, 255, 255}, {255, 255, 255}, false},
    };
    for (const auto& scheme : schemes) {
        EXPECT_EQ(gauge_face::isHighContrast(scheme.window, scheme.text), scheme.high)
            << scheme.window.red << " " << scheme.text.red;
    }
}

// Every test of the form runs with controls that report the operator's edits as Qt's do and as
// Win32's do. The controls exist when the form starts, as in a front end.
class FormTest : public testing::TestWithParam<RecordingControls::Changes> {
  protected:
    FormTest() {
        controls_.attach(form_);
        form_.FormCreate();
    }
    ~FormTest() override {
        for (const std::string& problem : controls_.problems()) {
            ADD_FAILURE() << problem;
        }
    }

    test_support::ScratchFolder folder_;
    RecordingControls controls_{GetParam()};
    TForm1 form_{controls_, "Datachanger", folder_.path()};
};

// Only Load is available at the start, Calculate once a Load has succeeded, and Convert/Save
// once a Calculate has; a failed pass enables nothing, and nothing disables a button again.
TEST_P(FormTest, EachButtonIsEnabledByTheSuccessOfTheOneBefore) {
    EXPECT_FALSE(controls_.calculateEnabled);
    EXPECT_FALSE(controls_.convertSaveEnabled);
    controls_.expectBox(BoxKind::Error, "Datachanger", "Invalid filename.");
    form_.Button1Click();
    EXPECT_FALSE(controls_.calculateEnabled);
    test_support::writeFile(folder_ / "backup" / "ridings_data.vtq", "Liberal\r\n5\r\n");
    controls_.expectBox(BoxKind::Information, "Datachanger", "File Loaded");
    form_.Button1Click();
    EXPECT_TRUE(controls_.calculateEnabled);
    EXPECT_FALSE(controls_.convertSaveEnabled);
    controls_.expectBox(BoxKind::Error, "Datachanger", "Invalid floating point operation.");
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n0\r\n");
    form_.Button3Click();
    EXPECT_FALSE(controls_.convertSaveEnabled);
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\n");
    form_.Button3Click();
    EXPECT_TRUE(controls_.convertSaveEnabled);
    controls_.expectBox(BoxKind::Error, "Datachanger", "File not found.");
    std::filesystem::remove(folder_ / "new.txt");
    form_.Button2Click();
    EXPECT_TRUE(controls_.calculateEnabled);
    EXPECT_TRUE(controls_.convertSaveEnabled);
}

// Convert/Save reads the fields party by party, each party's current share before its wanted
// one, after its first log line: the first field that holds no integer is reported, and no file
// is touched.
TEST_P(FormTest, ConvertSaveStopsAtTheFirstInvalidShareBeforeAnyFileIsTouched) {
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\n");
    test_support::writeFile(folder_ / "ridings_data.vtq", "earlier\r\n");
    controls_.shares[1][5] = "12a";
    controls_.shares[0][7] = "x";
    controls_.expectBox(BoxKind::Error, "Datachanger", "'12a' is not a valid integer value.");
    form_.Button2Click();
    EXPECT_EQ(controls_.log, std::vector<std::string>{"Calculating ratios..."});
    EXPECT_EQ(test_support::readFile(folder_ / "ridings_data.vtq"), "earlier\r\n");
    EXPECT_EQ(folder_.fileNames(), (std::vector<std::string>{"new.txt", "ridings_data.vtq"}));
}

TEST_P(FormTest, TotalsFollowEveryChangeOfTheirColumn) {
    controls_.type(ShareColumn::Wanted, 0, "5");
    EXPECT_EQ(controls_.totals[1], "5");
    EXPECT_EQ(controls_.totals[0], "0");
    controls_.type(ShareColumn::Current, 12, "$A");
    EXPECT_EQ(controls_.totals[0], "10");
}

TEST_P(FormTest, InvalidFieldIsReportedAndKeepsTheTotal) {
    controls_.type(ShareColumn::Wanted, 1, "7");
    controls_.expectBox(BoxKind::Error, "Datachanger", "'' is not a valid integer value.");
    controls_.type(ShareColumn::Wanted, 1, "");
    EXPECT_EQ(controls_.totals[1], "7");
    controls_.expectBox(BoxKind::Error, "Datachanger", "'' is not a valid integer value.");
    controls_.type(ShareColumn::Wanted, 0, "3");
    controls_.type(ShareColumn::Wanted, 1, "2");
    EXPECT_EQ(controls_.totals[1], "5");
}

// A screen reader hears what changes away from the focus: the end of Calculate with the total,
// at once, and a total that typing changes, once the typing pauses; the totals Calculate
// changes field by field are not told one by one.
TEST_P(FormTest, AScreenReaderHearsTheEndOfCalculateAndEachTypedTotal) {
    using namespace std::chrono_literals;
    controls_.expectBox(BoxKind::Error, "Datachanger", "File not found.");
    form_.Button3Click();  // no new.txt: the box says it all
    EXPECT_TRUE(controls_.spoken.empty());

    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\nGreen\r\n15\r\n");
    form_.Button3Click();
    EXPECT_EQ(controls_.spoken,
              std::vector<std::string>{"datachanger.pass: Shares calculated. Total 10000."});
    EXPECT_EQ(controls_.totals, (std::array<std::string, 2>{"10000", "10000"}));
    EXPECT_TRUE(controls_.typingPauses.empty());

    // Each typed change of a total starts the pause again; only the latest total is told.
    controls_.spoken.clear();
    form_.setTypingPause(250ms);
    controls_.type(ShareColumn::Wanted, 0, "3000");  // 2500 before
    controls_.type(ShareColumn::Wanted, 1, "0");     // no change
    controls_.type(ShareColumn::Current, 7, "00");   // the same total
    controls_.type(ShareColumn::Current, 7, "1");
    EXPECT_EQ(controls_.typingPauses, (std::vector{250ms, 250ms}));
    EXPECT_TRUE(controls_.spoken.empty());
    form_.typingPaused();
    form_.typingPaused();  // a timer that was started twice runs out once; nothing is left
    EXPECT_EQ(controls_.spoken,
              std::vector<std::string>{"datachanger.total: Total, current share 10001"});

    // The end of a pass is spoken at once and replaces a total still waiting.
    controls_.spoken.clear();
    controls_.type(ShareColumn::Wanted, 0, "2500");
    form_.Button3Click();
    form_.typingPaused();
    EXPECT_EQ(controls_.spoken,
              std::vector<std::string>{"datachanger.pass: Shares calculated. Total 10000."});
}

// Calculate writes the field that has the focus last, so that a screen reader gets its change of
// selection after the other fields' changes, where it throws nothing away (see showShares);
// what the fields and totals show at the end is the same.
TEST_P(FormTest, CalculateWritesTheFocusedFieldLast) {
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\nGreen\r\n15\r\n");
    controls_.focus = std::pair{ShareColumn::Current, 0};
    form_.Button3Click();
    ASSERT_FALSE(controls_.writes.empty());
    EXPECT_EQ(controls_.writes.back(), std::pair(ShareColumn::Current, 0));
    EXPECT_EQ(controls_.writes.front(), std::pair(ShareColumn::Current, 4));
    EXPECT_EQ(controls_.shares[0][0], "2500");
    EXPECT_EQ(controls_.shares[1][0], "2500");
    EXPECT_EQ(controls_.totals, (std::array<std::string, 2>{"10000", "10000"}));
    EXPECT_EQ(controls_.spoken,
              std::vector<std::string>{"datachanger.pass: Shares calculated. Total 10000."});
}

// A box speaks for itself: a total still waiting for the pause is dropped, whether the box is
// the change's own error report or a pass's.
TEST_P(FormTest, ABoxDropsATotalStillWaiting) {
    controls_.type(ShareColumn::Wanted, 0, "7");
    controls_.expectBox(BoxKind::Error, "Datachanger", "'x' is not a valid integer value.");
    controls_.type(ShareColumn::Wanted, 1, "x");
    form_.typingPaused();
    controls_.type(ShareColumn::Wanted, 1, "0");  // valid again, the same total
    controls_.type(ShareColumn::Wanted, 0, "8");
    controls_.expectBox(BoxKind::Error, "Datachanger", "File not found.");
    form_.Button2Click();
    form_.typingPaused();
    EXPECT_TRUE(controls_.spoken.empty());
    controls_.type(ShareColumn::Wanted, 0, "9");  // and the next change is told as before
    form_.typingPaused();
    EXPECT_EQ(controls_.spoken,
              std::vector<std::string>{"datachanger.total: Total, wanted share 9"});
}

// The gauge is painted at every percent it shows, and assistive technology hears its value once
// in each step of ten.
TEST_P(FormTest, TheGaugeValueIsToldOnceInEachStepOfTen) {
    std::string lines;
    for (int line = 0; line < 40; ++line) {
        lines += "1\r\n";
    }
    test_support::writeFile(folder_ / "backup" / "ridings_data.vtq", lines);
    controls_.expectBox(BoxKind::Information, "Datachanger", "File Loaded");
    form_.Button1Click();
    EXPECT_EQ(controls_.gaugeEvents.size(), 42U);  // shown, 2.5% at a time, hidden
    EXPECT_EQ(controls_.toldGaugeValues,
              (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_P(FormTest, GaugeIsShownForLoadAndPaintedOnlyWhenItsShownValueChanges) {
    test_support::writeFile(folder_ / "backup" / "ridings_data.vtq",
                            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    controls_.expectBox(BoxKind::Information, "Datachanger", "File Loaded");
    form_.Button1Click();
    const std::vector<std::string> firstLoad{"shown", "12", "25", "38",  "50",
                                             "62",    "75", "88", "100", "hidden"};
    EXPECT_EQ(controls_.gaugeEvents, firstLoad);
    // A second Load starts from the 100 of the first, which is not painted again.
    controls_.expectBox(BoxKind::Information, "Datachanger", "File Loaded");
    form_.Button1Click();
    std::vector<std::string> twoLoads = firstLoad;
    twoLoads.insert(twoLoads.end(), firstLoad.begin(), firstLoad.end());
    EXPECT_EQ(controls_.gaugeEvents, twoLoads);
    EXPECT_EQ(form_.gaugeProgress(), 100);
}

// Calculate writes every share field; a field that keeps its text is no change. So a Calculate
// over a column where the operator left an invalid text only puts that field right, and shows
// no box, whatever the toolkit reports for a write of the same text.
TEST_P(FormTest, ASecondCalculateOverAnInvalidFieldShowsNoBox) {
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\nGreen\r\n5\r\n");
    form_.Button3Click();
    controls_.expectBox(BoxKind::Error, "Datachanger", "'x' is not a valid integer value.");
    controls_.type(ShareColumn::Wanted, 5, "x");
    form_.Button3Click();
    EXPECT_EQ(controls_.shares[1][5], "0");
    EXPECT_EQ(controls_.totals, (std::array<std::string, 2>{"10000", "10000"}));
}

TEST_P(FormTest, ErrorReportAddsAFullStopAfterALetter) {
    controls_.expectBox(BoxKind::Error, "Datachanger", "Invalid filename.");
    form_.Button1Click();
    EXPECT_TRUE(controls_.log.empty());
    EXPECT_FALSE(controls_.calculateEnabled);
}

TEST_P(FormTest, RatiosAreLoggedWithTheFirstCharacterOfTheDecimalSymbol) {
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\nGreen\r\n5\r\n");
    form_.Button3Click();
    controls_.type(ShareColumn::Wanted, 0, "6000");
    const struct {
        const char* symbol;
        const char* ratioLine;
    } cases[] = {
        {",", "Ratio 0: 1,2"},
        {"", "Ratio 0: 1.2"},
        {"\xC2\xB7x",
         "Ratio 0: 1\xC2\xB7"
         "2"},  // a middle dot, two bytes in UTF-8
        {".", "Ratio 0: 1.2"},
    };
    for (const auto& c : cases) {
        form_.setDecimalSymbol(c.symbol);
        controls_.log.clear();
        controls_.expectBox(BoxKind::Information, "Datachanger", "Done.");
        form_.Button2Click();
        ASSERT_GT(controls_.log.size(), 1U);
        EXPECT_EQ(controls_.log[1], c.ratioLine);
    }
}

TEST_P(FormTest, WhatComesWhileAPassRunsIsDoneWhenItEnds) {
    test_support::writeFile(folder_ / "new.txt", "Liberal\r\n5\r\nGreen\r\n5\r\n");
    form_.Button3Click();
    controls_.type(ShareColumn::Wanted, 0, "6000");
    EXPECT_TRUE(form_.mayClose());  // no pass: the window closes at once
    EXPECT_FALSE(controls_.closed);

    // The operator closes the window and the regional settings change while Convert/Save runs:
    // the pass goes on with the decimal symbol it started with, and the window stays open.
    bool asked = false;
    controls_.duringPass = [&] {
        if (!std::exchange(asked, true)) {
            EXPECT_FALSE(form_.mayClose());
            form_.setDecimalSymbol(",");
        }
    };
    controls_.log.clear();
    controls_.expectBox(BoxKind::Information, "Datachanger", "Done.");
    form_.Button2Click();
    EXPECT_TRUE(asked);
    ASSERT_GT(controls_.log.size(), 1U);
    EXPECT_EQ(controls_.log[1], "Ratio 0: 1.2");
    EXPECT_TRUE(controls_.closed);  // when the pass ended

    controls_.duringPass = nullptr;
    controls_.log.clear();
    controls_.expectBox(BoxKind::Information, "Datachanger", "Done.");
    form_.Button2Click();
    ASSERT_GT(controls_.log.size(), 1U);
    EXPECT_EQ(controls_.log[1], "Ratio 0: 1,2");
}

INSTANTIATE_TEST_SUITE_P(Controls, FormTest,
                         testing::Values(RecordingControls::Changes::WhenTheTextChanges,
                                         RecordingControls::Changes::AtEveryWrite),
                         [](const testing::TestParamInfo<RecordingControls::Changes>& controls) {
                             return controls.param == RecordingControls::Changes::AtEveryWrite
                                        ? "ChangeAtEveryWrite"
                                        : "ChangeWhenTheTextChanges";
                         });

// A long pass looks at the window's queue about ten times a second: often enough to repaint and
// to answer the system, seldom enough to cost the pass nothing.
TEST(LongPass, LooksAtTheQueueTenTimesASecond) {
    test_support::ScratchFolder folder;
    RecordingControls controls;
    TForm1 form{controls, "Datachanger", folder.path()};
    // Reads of 4 KiB that take 2 ms each, 300 of them to count the lines and 300 to copy them:
    // a Load of about 1.2 s that asks to stay responsive at every read.
    class SlowReads final : public processing::SystemCalls {
        processing::SystemError read(processing::FileHandle file, void* buffer, std::size_t size,
                                     std::size_t& count) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return SystemCalls::read(file, buffer, std::min<std::size_t>(size, 4096), count);
        }
    } slowReads;
    test_support::writeFile(folder / "backup" / "ridings_data.vtq",
                            std::string(std::size_t{300} * 4096, 'x'));
    controls.expectBox(BoxKind::Information, "Datachanger", "File Loaded");
    const auto start = std::chrono::steady_clock::now();
    {
        const processing::ScopedSystemCalls scoped(slowReads);
        form.Button1Click();
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    // Once at the start, then once every 100 ms at most; the reads leave no longer gaps than a
    // loaded machine's 30 ms.
    EXPECT_LE(controls.responsiveCalls, elapsed / 100 + 1) << elapsed << " ms";
    EXPECT_GE(controls.responsiveCalls, elapsed / 130) << elapsed << " ms";
    EXPECT_TRUE(controls.problems().empty());
}

}  // namespace
