#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form_controls.h"
#include "processing/roster.h"

class TForm1;

// Controls without a toolkit, for testing TForm1: they hold the texts and states a real window
// would show, report the operator's edits of a share to the form as a toolkit does, and check
// every box against the ones a test expects, in order.
class RecordingControls final : public FormControls {
  public:
    // When a field reports the operator's edit: Qt's line edits only when their text changes,
    // Win32's edits at every edit of their text, one that leaves the same text too.
    enum class Changes { WhenTheTextChanges, AtEveryWrite };
    explicit RecordingControls(Changes changes = Changes::WhenTheTextChanges) : changes_(changes) {
        for (auto& column : shares) {
            column.fill("0");
        }
    }

    struct Box {
        BoxKind kind;
        std::string caption;
        std::string text;
    };

    // The form whose change handlers run when the operator edits a share field.
    void attach(TForm1& form) { form_ = &form; }

    void expectBox(BoxKind kind, std::string caption, std::string text);
    // Every box that differed from the expected one, came unexpected, or did not come.
    std::vector<std::string> problems() const;

    void clearLog() override { log.clear(); }
    void appendLog(std::string_view line) override { log.emplace_back(line); }
    void setGaugeVisible(bool visible) override {
        gaugeEvents.emplace_back(visible ? "shown" : "hidden");
    }
    void paintGauge(int percent) override { gaugeEvents.push_back(std::to_string(percent)); }
    void tellGaugeValue(int percent) override { toldGaugeValues.push_back(percent); }
    void setButtonEnabled(Button button, bool enabled) override;
    // What the toolkit handles while a pass keeps the window responsive: here `duringPass`.
    void stayResponsive() override {
        ++responsiveCalls;
        if (duringPass) {
            duringPass();
        }
    }
    void closeWindow() override { closed = true; }
    std::string shareText(ShareColumn column, int party) override;
    void setShareText(ShareColumn column, int party, std::string_view text) override;
    void setTotalText(ShareColumn column, std::string_view text) override;
    bool hasFocus(ShareColumn column, int party) override {
        return focus == std::pair{column, party};
    }
    void showBox(BoxKind kind, std::string_view caption, std::string_view text) override;
    void speak(const announcements::Announcement& what, std::string_view text) override {
        spoken.push_back(std::string(what.activity) + ": " + std::string(text));
    }
    void startTypingPause(std::chrono::milliseconds pause) override {
        typingPauses.push_back(pause);
    }

    // The operator typing a whole new text into a field.
    void type(ShareColumn column, int party, std::string_view text);

    std::vector<std::string> log;
    std::vector<std::string> gaugeEvents;  // "shown", the values painted, "hidden", in order
    std::vector<int> toldGaugeValues;
    std::vector<std::string> spoken;                      // "activity: text", in order
    std::vector<std::chrono::milliseconds> typingPauses;  // each start of the timer
    int responsiveCalls = 0;
    std::function<void()> duringPass;
    bool closed = false;
    bool calculateEnabled = true;  // as the toolkit makes a button, until the form says
    bool convertSaveEnabled = true;
    std::array<std::array<std::string, processing::kPartyCount>, 2> shares;
    std::array<std::string, 2> totals{"0", "0"};
    std::optional<std::pair<ShareColumn, int>> focus;  // the focused share field
    // Each field the program wrote, in order.
    std::vector<std::pair<ShareColumn, int>> writes;

  private:
    Changes changes_;
    TForm1* form_ = nullptr;
    std::deque<Box> expected_;
    std::vector<std::string> problems_;
};
