#pragma once

#include <windows.h>

#include <oleacc.h>  // after windows.h, which it needs
#include <wrl/client.h>

#include <string>

// What assistive technology reads of a control beyond what Windows derives itself: its name, its
// description, its role (ROLE_SYSTEM_TEXT, or ROLE_SYSTEM_PROGRESSBAR for the gauge, whose
// value is its text without the "%") and the language of its texts, for UI Automation.
struct AccessibleAnnotation {
    std::wstring name;
    std::wstring description;
    LONG role;
    LCID culture;
};

// Makes `control` answer WM_GETOBJECT with the standard accessible object of its kind, wrapped
// so that it says what `annotation` says. Windows names a field after the label before it in
// the z-order, which Wine does not, and which the design's order of creation would get wrong.
void annotateForAssistiveTechnology(HWND control, AccessibleAnnotation annotation);

// The object that an annotated control hands out for OBJID_CLIENT; none for a control without
// annotation, or one the system has no standard object for.
Microsoft::WRL::ComPtr<IAccessible> annotatedAccessible(HWND control);
