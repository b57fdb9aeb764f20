#pragma once

#include <string_view>

namespace processing {

// What a pass may do to the main window while it runs: the log, the gauge, the information box
// and staying responsive. The shares go in and out of a pass as values (passes.h). All text is
// UTF-8.
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;

    virtual void clearLog() = 0;
    virtual void appendLog(std::string_view line) = 0;

    virtual void showGauge() = 0;
    virtual void hideGauge() = 0;
    virtual void setGaugeProgress(int percent) = 0;

    // Shows the information box and returns once the operator has closed it.
    virtual void showMessage(std::string_view text) = 0;

    // Called by a pass while it works, with every block it reads: the window lets the system see
    // that it is alive and repaints, but handles no input, which waits for the pass to end.
    virtual void stayResponsive() = 0;

  protected:
    WindowOperations() = default;
    WindowOperations(const WindowOperations&) = default;
    WindowOperations& operator=(const WindowOperations&) = default;
};

// The operations of a run without a window (a benchmark, a test's driver): each does nothing.
class NoWindow final : public WindowOperations {
  public:
    void clearLog() override {}
    void appendLog(std::string_view /*line*/) override {}
    void showGauge() override {}
    void hideGauge() override {}
    void setGaugeProgress(int /*percent*/) override {}
    void showMessage(std::string_view /*text*/) override {}
    void stayResponsive() override {}
};

}  // namespace processing
