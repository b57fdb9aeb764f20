#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "accessible_names.h"
#include "form_controls.h"
#include "form_design.h"
#include "processing/window_operations.h"

// The program's one window, as the operator meets it, whatever toolkit draws it: the buttons
// Load, Convert/Save and Calculate with the progress gauge along the top, the log, and the share
// columns on the right. Each button runs one pass over the data files in the working folder;
// every failure of a handler ends in the error report and the window goes on as before.
//
// A front end (Qt on Linux, Win32 on Windows) creates the controls, calls the handlers on clicks
// and changes, and hands in the regional decimal symbol.
class TForm1 : private processing::WindowOperations {
  public:
    // `title` captions the boxes; `folder` is where the data files are: the working directory
    // in the program, a scratch folder in tests.
    TForm1(FormControls& controls, std::string title, std::filesystem::path folder = ".");

    void Button1Click();  // Load
    void Button3Click();  // Calculate
    void Button2Click();  // Convert/Save
    void LibChange();     // any old share changed
    void NLibChange();    // any new share changed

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

    const std::string& title() const { return title_; }
    int gaugeProgress() const { return gaugeProgress_; }

  private:
    template <typename Handler>
    bool runHandler(Handler&& handler);
    template <typename Pass>
    bool runPass(Pass&& pass);
    void shareChanged(processing::ShareColumn column);
    // Has a screen reader told `text`: now, or when the typing pauses, as `what` asks; a newer
    // announcement replaces a waiting one.
    void announce(const accessible_names::Announcement& what, std::string text);
    // Every box: it speaks for itself, and drops an announcement still waiting.
    void showBox(BoxKind kind, std::string_view text);
    // Makes the write of the focused share field that a pass held back.
    void writeFocusedShare();
    // Sums the column into its total; returns whether the total changed.
    bool updateTotal(processing::ShareColumn column);

    // processing::WindowOperations
    void clearLog() override;
    void appendLog(std::string_view line) override;
    void showGauge() override;
    void hideGauge() override;
    void setGaugeProgress(int percent) override;
    void showMessage(std::string_view text) override;
    void enableButton(processing::Button button) override;
    void stayResponsive() override;
    std::string shareText(processing::ShareColumn column, int party) override;
    void setShareText(processing::ShareColumn column, int party, std::string_view text) override;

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
        const accessible_names::Announcement* what;
        std::string text;
    };
    std::optional<WaitingAnnouncement> waitingAnnouncement_;
    // The write of the focused share field, which a pass makes last (see setShareText).
    struct ShareWrite {
        processing::ShareColumn column;
        int party;
        std::string text;
    };
    std::optional<ShareWrite> focusedShareWrite_;
    std::array<bool, 2> totalsToShow_{};  // summed while a pass ran, shown when it ends
    // The totals as last summed, old column first.
    std::array<std::string, 2> totals_{std::string(form_design::kFieldStartText),
                                       std::string(form_design::kFieldStartText)};
};
