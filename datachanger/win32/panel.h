#pragma once

#include "native_window.h"

// A plain child window in the button-face colour that holds other controls. What they report
// (clicks, changes, drawing requests) goes on to the panel's parent, as with the VCL's panels.
class Panel final : public NativeWindow {
  public:
    // Throws std::runtime_error, naming the panel, if Windows makes no window.
    Panel(HWND parent, int id);

  private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
