#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "announcements.h"
#include "share_column.h"

enum class BoxKind { Information, Error };
// The buttons that a pass enables; Load is always available.
enum class Button { Calculate, ConvertSave };

// What a window toolkit does for TForm1: it holds the controls and moves text and clicks, and
// knows nothing of the program's rules. All text is UTF-8.
class FormControls {
  public:
    virtual ~FormControls() = default;

    virtual void clearLog() = 0;
    // Adds a last line to the log and scrolls it into view.
    virtual void appendLog(std::string_view line) = 0;

    virtual void setGaugeVisible(bool visible) = 0;
    // Shows the gauge's new value at once, even while a pass keeps events from being handled.
    virtual void paintGauge(int percent) = 0;
    // Tells assistive technology the gauge's value (an event of the platform's for a changed
    // value).
    virtual void tellGaugeValue(int percent) = 0;

    virtual void setButtonEnabled(Button button, bool enabled) = 0;

    // Lets the system see, during a pass, that the window is alive (Windows marks a window that
    // has not looked at its queue for five seconds "Not Responding") and repaints it, while
    // clicks and keys stay queued until the pass ends.
    virtual void stayResponsive() = 0;
    // Closes the window, as its close box does.
    virtual void closeWindow() = 0;

    virtual std::string shareText(ShareColumn column, int party) = 0;
    // Replaces the text of a share field as the program writes it: unlike the operator's edits,
    // which run LibChange or NLibChange, the write reports no change.
    virtual void setShareText(ShareColumn column, int party, std::string_view text) = 0;
    virtual void setTotalText(ShareColumn column, std::string_view text) = 0;
    // Whether the share field has the keyboard focus.
    virtual bool hasFocus(ShareColumn column, int party) = 0;

    // A modal box with one OK button; returns once the operator has closed it.
    virtual void showBox(BoxKind kind, std::string_view caption, std::string_view text) = 0;

    // Has the operator's screen reader, if one runs, speak `text` now as the announcement
    // `what`, with nothing shown and the focus where it is.
    virtual void speak(const announcements::Announcement& what, std::string_view text) = 0;
    // Starts a one-shot timer (again, when it runs) that calls TForm1::typingPaused() once
    // `pause` has passed.
    virtual void startTypingPause(std::chrono::milliseconds pause) = 0;

  protected:
    FormControls() = default;
    FormControls(const FormControls&) = default;
    FormControls& operator=(const FormControls&) = default;
};
