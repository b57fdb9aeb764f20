#include "tform1.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "accessible_names.h"
#include "announcements.h"
#include "first_character.h"
#include "gauge_face.h"
#include "processing/errors.h"
#include "processing/passes.h"
#include "processing/roster.h"
#include "processing/text/integer_text.h"

namespace {

std::size_t columnIndex(ShareColumn column) {
    return column == ShareColumn::Current ? 0 : 1;
}

}  // namespace

TForm1::TForm1(FormControls& controls, std::string title, std::filesystem::path folder)
    : controls_(controls), title_(std::move(title)), folder_(std::move(folder)) {}

void TForm1::FormCreate() {
    controls_.setButtonEnabled(Button::Calculate, false);
    controls_.setButtonEnabled(Button::ConvertSave, false);
}

void TForm1::Button1Click() {
    runPass([this] {
        processing::compactSource(*this, folder_);
        controls_.setButtonEnabled(Button::Calculate, true);
    });
}

void TForm1::Button3Click() {
    const bool done = runPass([this] {
        showShares(processing::tallyShares(*this, folder_));
        controls_.setButtonEnabled(Button::ConvertSave, true);
    });
    // Every field and both totals have changed, away from the focus: a screen reader is told.
    if (done) {
        announce(announcements::kSharesCalculated,
                 announcements::sharesCalculated(totals_[columnIndex(ShareColumn::Wanted)]));
    }
}

void TForm1::Button2Click() {
    runPass([this] {
        processing::rescaleCounts(
            *this, folder_, [this] { return readShares(); }, decimalSeparator_);
    });
}

void TForm1::LibChange() {
    shareChanged(ShareColumn::Current);
}

void TForm1::NLibChange() {
    shareChanged(ShareColumn::Wanted);
}

// A total that typing changes is heard once the typing pauses.
void TForm1::shareChanged(ShareColumn column) {
    runHandler([this, column] {
        if (showTotal(column, processing::decimalText(columnSum(column)))) {
            announce(announcements::kTotalChanged,
                     announcements::totalChanged(column, totals_[columnIndex(column)]));
        }
    });
}

void TForm1::showShares(const processing::PartyShares& shares) {
    // The field that has the focus is written last. Calculate's writes of 26 fields reach a
    // screen reader as some 90 events at once, which Orca takes for a flood (more than 50
    // waiting); and the focused field's change of selection, which its write makes, is an event
    // Orca puts first in a flood: it then throws away every waiting event not of the focused
    // field, the end of Calculate's announcement among them. Written last, the field's events
    // reach Orca when only the totals and the announcement wait behind them.
    //
    // Each write is a change of the field, which sets off its column's change handling as the
    // operator's edits do: a text the operator left in the column that is no integer, and that no
    // write has replaced yet, is reported at once, and the writes go on. The totals are shown
    // once, at the end.
    std::array<std::string, processing::kPartyCount> texts;
    for (int party = 0; party < processing::kPartyCount; ++party) {
        texts[party] = processing::decimalText(shares[party]);
    }
    const auto write = [this, &texts](ShareColumn column, int party) {
        controls_.setShareText(column, party, texts[party]);
        runHandler([this, column] { columnSum(column); });
    };
    std::optional<std::pair<ShareColumn, int>> focused;
    std::array<bool, 2> changed{};
    for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
        for (int party = 0; party < processing::kPartyCount; ++party) {
            // Writing the text a field already holds is no change.
            if (controls_.shareText(column, party) == texts[party]) {
                continue;
            }
            changed[columnIndex(column)] = true;
            if (controls_.hasFocus(column, party)) {
                focused = {column, party};
            } else {
                write(column, party);
            }
        }
    }
    if (focused) {
        write(focused->first, focused->second);
    }
    // Each total where its column changed.
    const std::string total =
        processing::decimalText(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}));
    for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
        if (changed[columnIndex(column)]) {
            showTotal(column, total);
        }
    }
}

processing::ShareColumns TForm1::readShares() {
    processing::ShareColumns shares;
    for (int party = 0; party < processing::kPartyCount; ++party) {
        shares.current[party] =
            processing::shareValue(controls_.shareText(ShareColumn::Current, party));
        shares.wanted[party] =
            processing::shareValue(controls_.shareText(ShareColumn::Wanted, party));
    }
    return shares;
}

std::int64_t TForm1::columnSum(ShareColumn column) {
    std::int64_t sum = 0;
    for (int party = 0; party < processing::kPartyCount; ++party) {
        sum += processing::shareValue(controls_.shareText(column, party));
    }
    return sum;
}

bool TForm1::showTotal(ShareColumn column, const std::string& total) {
    controls_.setTotalText(column, total);
    return std::exchange(totals_[columnIndex(column)], total) != total;
}

// The one place where every handler's failure is caught and reported; returns whether the
// handler succeeded.
template <typename Handler>
bool TForm1::runHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        reportFailure(error.what());
        return false;
    }
}

void TForm1::reportFailure(std::string_view message) {
    showBox(BoxKind::Error, processing::errorReportText(message));
}

// A button's pass. What the operator asks of the window while it runs (closing it, a new
// decimal symbol) is done when it ends.
template <typename Pass>
bool TForm1::runPass(Pass&& pass) {
    passRunning_ = true;
    lastLookAtQueue_ = {};  // the first block of the pass looks
    const bool done = runHandler(std::forward<Pass>(pass));
    passRunning_ = false;
    if (decimalSymbolAfterPass_) {
        setDecimalSymbol(*std::exchange(decimalSymbolAfterPass_, std::nullopt));
    }
    if (std::exchange(closeAfterPass_, false)) {
        controls_.closeWindow();
    }
    return done;
}

bool TForm1::mayClose() {
    closeAfterPass_ = passRunning_;
    return !passRunning_;
}

void TForm1::setDecimalSymbol(std::string_view symbol) {
    if (passRunning_) {
        decimalSymbolAfterPass_ = std::string(symbol);
        return;
    }
    decimalSeparator_ = symbol.empty()
                            ? std::string(".")
                            : std::string(symbol.substr(0, firstCharacterLength(symbol)));
}

void TForm1::clearLog() {
    controls_.clearLog();
}

void TForm1::appendLog(std::string_view line) {
    controls_.appendLog(line);
}

void TForm1::showGauge() {
    controls_.setGaugeVisible(true);
}

void TForm1::hideGauge() {
    controls_.setGaugeVisible(false);
}

void TForm1::setGaugeProgress(int percent) {
    percent = gauge_face::clamped(percent);
    if (percent == gaugeProgress_) {
        return;
    }
    const bool stepChanged = gauge_face::toldStep(percent) != gauge_face::toldStep(gaugeProgress_);
    gaugeProgress_ = percent;
    controls_.paintGauge(percent);
    if (stepChanged) {
        controls_.tellGaugeValue(percent);
    }
}

void TForm1::showMessage(std::string_view text) {
    showBox(BoxKind::Information, text);
}

void TForm1::showBox(BoxKind kind, std::string_view text) {
    waitingAnnouncement_.reset();
    controls_.showBox(kind, title_, text);
}

void TForm1::announce(const announcements::Announcement& what, std::string text) {
    if (what.waitsForTypingPause) {
        waitingAnnouncement_ = WaitingAnnouncement{&what, std::move(text)};
        controls_.startTypingPause(typingPause_);  // from the latest change
        return;
    }
    waitingAnnouncement_.reset();
    controls_.speak(what, text);
}

void TForm1::typingPaused() {
    if (waitingAnnouncement_) {
        const WaitingAnnouncement waiting = *std::exchange(waitingAnnouncement_, std::nullopt);
        controls_.speak(*waiting.what, waiting.text);
    }
}

void TForm1::stayResponsive() {
    // Each look at the queue repaints what changed; ten a second keep the window alive for the
    // system (which waits five seconds) and current for the eye, and cost a pass nothing.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLookAtQueue_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastLookAtQueue_ = now;
    controls_.stayResponsive();
}
