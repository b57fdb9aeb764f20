#include "test_support.h"

#include <algorithm>
#include <iterator>

namespace test_support {

std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

RecordingWindow::RecordingWindow() {
    oldShares.fill("0");
    newShares.fill("0");
}

void RecordingWindow::clearLog() {
    events.emplace_back("clear log");
    log.clear();
}

void RecordingWindow::appendLog(std::string_view line) {
    events.push_back("log: " + std::string(line));
    log.emplace_back(line);
}

void RecordingWindow::showGauge() {
    events.emplace_back("gauge shown");
}

void RecordingWindow::hideGauge() {
    events.emplace_back("gauge hidden");
}

void RecordingWindow::setGaugeProgress(int percent) {
    events.push_back("gauge: " + std::to_string(percent));
}

void RecordingWindow::showMessage(std::string_view text) {
    events.push_back("message: " + std::string(text));
}

void RecordingWindow::enableButton(processing::Button button) {
    events.emplace_back(button == processing::Button::Calculate ? "enable: Calculate"
                                                                : "enable: Convert/Save");
}

std::string RecordingWindow::shareText(processing::ShareColumn column, int party) {
    return column == processing::ShareColumn::Old ? oldShares[party] : newShares[party];
}

void RecordingWindow::setShareText(processing::ShareColumn column, int party,
                                   std::string_view text) {
    const bool old = column == processing::ShareColumn::Old;
    const processing::Party& entry = processing::kRoster[party];
    events.push_back(std::string(old ? entry.oldShareField : entry.newShareField) +
                     " := " + std::string(text));
    (old ? oldShares : newShares)[party] = text;
}

std::vector<std::string> RecordingWindow::eventsOfKind(std::string_view kind) const {
    std::vector<std::string> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [kind](const std::string& event) { return event.starts_with(kind); });
    return found;
}

void RecordingWindow::setShares(const std::array<std::string, processing::kPartyCount>& oldValues,
                                const std::array<std::string, processing::kPartyCount>& newValues) {
    oldShares = oldValues;
    newShares = newValues;
}

}  // namespace test_support
