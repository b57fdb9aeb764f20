#pragma once

#include <string>
#include <string_view>

namespace processing {

enum class Button { Calculate, ConvertSave };
enum class ShareColumn { Old, New };

// What the passes may do to the main window. All text is UTF-8.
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

    virtual void enableButton(Button button) = 0;

    // Called by a pass while it works, with every block it reads: the window lets the system see
    // that it is alive and repaints, but handles no input, which waits for the pass to end.
    virtual void stayResponsive() = 0;

    // The text of a party's share field, party being the roster position.
    virtual std::string shareText(ShareColumn column, int party) = 0;
    virtual void setShareText(ShareColumn column, int party, std::string_view text) = 0;

  protected:
    WindowOperations() = default;
    WindowOperations(const WindowOperations&) = default;
    WindowOperations& operator=(const WindowOperations&) = default;
};

}  // namespace processing
