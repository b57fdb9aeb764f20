#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "announcements.h"
#include "form_controls.h"
#include "form_design.h"
#include "processing/passes.h"
#include "processing/window_operations.h"

// The program's one window, as the operator meets it, whatever toolkit draws it: the buttons
// Load, Convert/Save and Calculate with the progress gauge along the top, the log, and the share
// columns on the right. Each button runs one pass over the data files in the working folder;
// every failure of a handler ends in the error report and the window goes on as before.
//
// A front end (Qt on Linux, Win32 on Windows) creates the controls, calls FormCreate once they
// exist and the handlers on clicks and the operator's edits, and hands in the regional decimal
// symbol. TForm1 sets every button's state, reads and writes the share fields, and hands the
// passes the values they take and return.
class TForm1 : private processing::WindowOperations {
  public:
    // `title` captions the boxes; `folder` is where the data files are: the working directory
    // in the program, a scratch folder in tests.
    TForm1(FormControls& controls, std::string title, std::filesystem::path folder = ".");

    void FormCreate();    // the controls exist: only Load is available
    void Button1Click();  // Load
    void Button3Click();  // Calculate
    void Button2Click();  // Convert/Save
    void LibChange();     // the operator changed a current share
    void NLibChange();    // the operator changed a wanted share

    // The operator's decimal symbol, read at start and at every change of the regional
    // settings; only its first character counts, and an empty one means ".". A change that
    // comes while a pass runs counts from the pass's end.
    void setDecimalSymbol(std::string_view symbol);

    // The operator asks to close the window. While a pass runs (its window stays responsive,
    // so the request can come) the front end keeps the window open and TForm1 closes it through
    // FormControls::closeWindow() when the pass ends; returns whether it may close now.
    bool mayClose();

    // The one-shot timer of FormControls::startTypingPause() has run out: the operator's typing
    // has paused, and a waiting announcement is spoken.
    void typingPaused();
    // How long typing has to pause before a waiting announcement is spoken: a second, or less
    // in tests.
    void setTypingPause(std::chrono::milliseconds pause) { typingPause_ = pause; }

    // The error report, for a failure the front end met outside the handlers above (which
    // report their own): the error box with `message`, a full stop after it where it needs one.
    void reportFailure(std::string_view message);

    const std::string& title() const { return title_; }
    int gaugeProgress() const { return gaugeProgress_; }

  private:
    template <typename Handler>
    bool runHandler(Handler&& handler);
    template <typename Pass>
    bool runPass(Pass&& pass);
    void shareChanged(ShareColumn column);
    // Has a screen reader told `text`: now, or when the typing pauses, as `what` asks; a newer
    // announcement replaces a waiting one.
    void announce(const announcements::Announcement& what, std::string text);
    // Every box: it speaks for itself, and drops an announcement still waiting.
    void showBox(BoxKind kind, std::string_view text);
    // Calculate's shares in both columns, as one change.
    void showShares(const processing::PartyShares& shares);
    // The share fields' values, party by party, each party's current share before its wanted
    // one; throws the conversion error of the first that holds no integer.
    processing::ShareColumns readShares();
    // The sum of the column's fields; throws the conversion error of the first that holds no
    // integer.
    std::int64_t columnSum(ShareColumn column);
    // Shows `total` under the column; returns whether it differs from the one shown before.
    bool showTotal(ShareColumn column, const std::string& total);

    // processing::WindowOperations
    void clearLog() override;
    void appendLog(std::string_view line) override;
    void showGauge() override;
    void hideGauge() override;
    void setGaugeProgress(int percent) override;
    void showMessage(std::string_view text) override;
    void stayResponsive() override;

    FormControls& controls_;
    const std::string title_;
    const std::filesystem::path folder_;
    std::string decimalSeparator_ = ".";
    std::optional<std::string> decimalSymbolAfterPass_;
    bool passRunning_ = false;
    std::chrono::steady_clock::time_point lastLookAtQueue_;
    bool closeAfterPass_ = false;
    int gaugeProgress_ = 0;
    std::chrono::milliseconds typingPause_{1000};
    struct WaitingAnnouncement {
        const announcements::Announcement* what;
        std::string text;
    };
    std::optional<WaitingAnnouncement> waitingAnnouncement_;
    // The totals as last summed, current column first.
    std::array<std::string, 2> totals_{std::string(form_design::kFieldStartText),
                                       std::string(form_design::kFieldStartText)};
};
