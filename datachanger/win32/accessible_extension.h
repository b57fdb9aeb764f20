#pragma once

#include <windows.h>

#include <oleacc.h>  // after windows.h, which it needs
#include <uiautomationcore.h>
#include <wrl/client.h>

// What UI Automation reads of an accessible object beyond what Active Accessibility can say:
// the language its texts are in (UI Automation's Culture, a LCID), so that a screen reader
// speaks them with a voice of that language. It is the object's IAccessibleEx, which its
// IServiceProvider hands out; the proxy that UI Automation makes of the object asks it for each
// property first and takes the rest from the object itself.
Microsoft::WRL::ComPtr<IAccessibleEx> accessibleExtension(
    Microsoft::WRL::ComPtr<IAccessible> object, LCID culture);
