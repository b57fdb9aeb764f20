#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "failing_call.h"
#include "native_errors.h"
#include "processing/passes.h"
#include "processing/roster.h"
#include "processing/window_operations.h"
#include "scratch_files.h"

namespace test_support {

// Joins lines, ending each with CR LF, as the program writes them.
std::string crlfLines(std::initializer_list<std::string_view> lines);

// Records everything a pass does to the window, in order, as readable text
// ("log: Done.", "gauge: 50", "message: File Loaded", ...).
class RecordingWindow : public processing::WindowOperations {
  public:
    void clearLog() override;
    void appendLog(std::string_view line) override;
    void showGauge() override;
    void hideGauge() override;
    void setGaugeProgress(int percent) override;
    void showMessage(std::string_view text) override;
    void stayResponsive() override { ++responsiveCalls; }

    std::vector<std::string> events;
    std::vector<std::string> log;  // what the log shows now
    int responsiveCalls = 0;

    std::vector<std::string> eventsOfKind(std::string_view kind) const;
};

// Convert/Save's two steps, with the shares an operator would have left in the columns.
void rescale(processing::WindowOperations& window, const std::filesystem::path& folder,
             const processing::PartyShares& current, const processing::PartyShares& wanted,
             std::string_view decimalSeparator = ".");
// Calculate, then Convert/Save with one party's wanted share changed from what Calculate found.
void calculateThenSave(processing::WindowOperations& window, const std::filesystem::path& folder,
                       int party, std::int32_t wanted);

// Names each case of a parameterised test after its `name` member.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// The message of the `Error` that `action` throws, or "(no error)" when it throws none.
template <typename Error = std::exception, typename Action>
std::string errorMessage(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace test_support
