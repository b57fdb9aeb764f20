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

std::vector<std::string> RecordingWindow::eventsOfKind(std::string_view kind) const {
    std::vector<std::string> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [kind](const std::string& event) { return event.starts_with(kind); });
    return found;
}

void rescale(processing::WindowOperations& window, const std::filesystem::path& folder,
             const processing::PartyShares& current, const processing::PartyShares& wanted,
             std::string_view decimalSeparator) {
    processing::rescaleCounts(window, folder, processing::givenShares(current, wanted),
                              decimalSeparator);
}

void calculateThenSave(processing::WindowOperations& window, const std::filesystem::path& folder,
                       int party, std::int32_t wanted) {
    const processing::PartyShares found = processing::tallyShares(window, folder);
    processing::PartyShares changed = found;
    changed[party] = wanted;
    rescale(window, folder, found, changed);
}

}  // namespace test_support
