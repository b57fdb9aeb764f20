#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

#include "announcer.h"
#include "form_controls.h"
#include "form_layout.h"
#include "native_window.h"
#include "panel.h"
#include "processing/roster.h"
#include "tform1.h"
#include "window_font.h"

// The window in native Win32 controls: builds the controls of the design, laid out for its font
// at its screen's resolution (and again when it moves to a screen of another), passes clicks
// and changes to TForm1, and shows what it asks for.
class Win32Form1 final : public NativeWindow, private FormControls {
  public:
    // `calls` are UI Automation's, through which screen readers hear the announcements; tests
    // hand in their own.
    // Throws std::runtime_error, naming it, if Windows makes no window or one of its controls.
    explicit Win32Form1(UiaNotificationCalls calls = UiaNotificationCalls::ofSystem());
    ~Win32Form1() override;

    // How long typing has to pause before a waiting announcement is spoken (shorter in tests).
    void setTypingPause(std::chrono::milliseconds pause) { form_.setTypingPause(pause); }

  private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A failure of a message's handling (the passes and the fields report their own): TForm1's
    // error report.
    void reportFailure(std::string_view message) override;
    void createControls();
    void placeControls();
    void layOut(int clientWidth, int clientHeight);
    void placeWindow(int left, int top, int width, int height);
    void changeDpi(int dpi, const RECT& suggested);
    void command(int id, int notification);
    int scaled(int pixels) const;
    form_layout::FontMeasures fontMeasures() const;
    HWND addControl(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style,
                    DWORD extendedStyle, int id);
    HWND field(ShareColumn column, int party) const;

    // FormControls, in the order of the controls' creation: the log, the share fields, the
    // buttons and the gauge, and the message boxes.
    void clearLog() override;
    void appendLog(std::string_view line) override;
    std::string shareText(ShareColumn column, int party) override;
    void setShareText(ShareColumn column, int party, std::string_view text) override;
    void setTotalText(ShareColumn column, std::string_view text) override;
    bool hasFocus(ShareColumn column, int party) override;
    void setButtonEnabled(Button button, bool enabled) override;
    void stayResponsive() override;
    void closeWindow() override;
    void setGaugeVisible(bool visible) override;
    void paintGauge(int percent) override;
    void tellGaugeValue(int percent) override;
    void showBox(BoxKind kind, std::string_view caption, std::string_view text) override;
    void speak(const announcements::Announcement& what, std::string_view text) override;
    void startTypingPause(std::chrono::milliseconds pause) override;

    TForm1 form_;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    OwnedFont font_;
    form_layout::Layout layout_;
    std::optional<Panel> panel1_;
    std::optional<Panel> panel2_;
    std::optional<Announcer> announcer_;
    HWND memo1_ = nullptr;
    HWND gauge1_ = nullptr;
    bool built_ = false;         // changes of the fields while they are made run no handler
    bool writingShare_ = false;  // nor does the program's write of a share field
};
