// What assistive technology reads of the real Win32 window's controls: the name, description,
// role and value of the object each control hands out for OBJID_CLIENT, asked directly and, as
// a screen reader asks for it, through AccessibleObjectFromWindow. The end-to-end tests read
// the same from another process.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <gtest/gtest.h>
#include <oleacc.h>
#include <servprov.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>
#include <wrl/client.h>

#include <string>

#include "accessible_control.h"
#include "control_ids.h"
#include "processing/text/translation.h"
#include "win32_form1.h"

namespace {

const processing::Language kFrench = processing::Language::named("fr").value();

struct Accessible {
    std::wstring name, description, value;
    LONG role = 0;
    LCID culture = 0;  // UI Automation's Culture, through the object's IAccessibleEx; 0 for none
};

std::wstring taken(BSTR text) {
    std::wstring value = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"";
    ::SysFreeString(text);
    return value;
}

// The language UI Automation's proxy of `object` reads its texts in: the Culture that its
// IAccessibleEx gives, as the proxy asks for it, where it pairs with the object itself.
LCID cultureOf(const Microsoft::WRL::ComPtr<IAccessible>& object) {
    Microsoft::WRL::ComPtr<IServiceProvider> services;
    Microsoft::WRL::ComPtr<IAccessibleEx> extension;
    Microsoft::WRL::ComPtr<IRawElementProviderSimple> provider;
    if (FAILED(object.As(&services)) ||
        FAILED(services->QueryService(__uuidof(IAccessibleEx), __uuidof(IAccessibleEx),
                                      reinterpret_cast<void**>(extension.GetAddressOf()))) ||
        FAILED(extension.As(&provider))) {
        return 0;
    }
    Microsoft::WRL::ComPtr<IAccessible> paired;
    LONG child = -1;
    if (FAILED(extension->GetIAccessiblePair(paired.GetAddressOf(), &child)) || paired != object ||
        child != CHILDID_SELF) {
        return 0;
    }
    VARIANT name{};
    provider->GetPropertyValue(UIA_NamePropertyId, &name);  // the object's own: none here
    VARIANT culture{};
    if (FAILED(provider->GetPropertyValue(UIA_CulturePropertyId, &culture)) ||
        culture.vt != VT_I4 || name.vt != VT_EMPTY) {
        return 0;
    }
    return static_cast<LCID>(culture.lVal);
}

// What `object` says of itself.
Accessible readAccessible(const Microsoft::WRL::ComPtr<IAccessible>& object) {
    Accessible read;
    if (!object) {
        return read;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) {
        read.name = taken(text);
    }
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(self, &text))) {
        read.description = taken(text);
    }
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) {
        read.value = taken(text);
    }
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        read.role = role.lVal;
    }
    read.culture = cultureOf(object);
    return read;
}

// The window on a thread with COM, as the program makes it.
class AccessibleWindow : public testing::Test {
  protected:
    AccessibleWindow() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        ::CoInitialize(nullptr);
    }
    ~AccessibleWindow() override {
        processing::setLanguage(processing::kEnglish);
        ::CoUninitialize();
    }
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    // The window's controls by their parents and ids.
    struct Controls {
        HWND window, panel1, panel2;
    };
    static Controls controlsOf(const Win32Form1& form) {
        const HWND window = form.handle();
        return {window, ::GetDlgItem(window, control_id::kPanel1),
                ::GetDlgItem(window, control_id::kPanel2)};
    }
};

// The names in the window's language, for a French-speaking operator.
TEST_F(AccessibleWindow, NamesAreInTheProgramsLanguage) {
    processing::setLanguage(kFrench);
    {
        Win32Form1 form;
        const auto [window, panel1, panel2] = controlsOf(form);
        const struct {
            HWND control;
            const wchar_t* name;
        } cases[] = {
            {::GetDlgItem(panel1, control_id::shareField(ShareColumn::Current, 0)),
             L"Lib\u00e9ral, part actuelle"},
            {::GetDlgItem(panel1, control_id::shareField(ShareColumn::Wanted, 2)),
             L"N\u00e9o-d\u00e9mocrate, part souhait\u00e9e"},
            {::GetDlgItem(panel1, control_id::totalField(ShareColumn::Wanted)),
             L"Total, part souhait\u00e9e"},
            {::GetDlgItem(window, control_id::kMemo1), L"Journal"},
            {::GetDlgItem(panel2, control_id::kGauge1), L"Progression"},
        };
        for (const auto& c : cases) {
            ASSERT_NE(c.control, nullptr) << c.name;
            const Accessible read = readAccessible(annotatedAccessible(c.control));
            EXPECT_EQ(read.name, c.name);
            // French, so that a screen reader takes a French voice (fr-CA, as the test's user
            // speaks English).
            EXPECT_EQ(read.culture, MAKELCID(0x0C0C, SORT_DEFAULT)) << c.name;
        }
        const Accessible field = readAccessible(annotatedAccessible(cases[0].control));
        EXPECT_EQ(field.description, L"votes par 10\u00a0000");
        wchar_t caption[64] = {};
        ::GetWindowTextW(::GetDlgItem(panel2, control_id::kButton2), caption, 64);
        EXPECT_STREQ(caption, L"Enregi&strer");
        ::DestroyWindow(window);
    }
}

TEST_F(AccessibleWindow, EveryControlHasTheNameAScreenReaderSpeaks) {
    {
        Win32Form1 form;
        const auto [window, panel1, panel2] = controlsOf(form);
        const struct {
            HWND control;
            LONG role;
            const wchar_t* name;
            const wchar_t* description;
        } cases[] = {
            {::GetDlgItem(panel1, control_id::shareField(ShareColumn::Current, 0)),
             ROLE_SYSTEM_TEXT, L"Liberal, current share", L"votes per 10,000"},
            {::GetDlgItem(panel1, control_id::shareField(ShareColumn::Wanted, 3)), ROLE_SYSTEM_TEXT,
             L"Bloc Qu\u00e9b\u00e9cois, wanted share", L"votes per 10,000"},
            {::GetDlgItem(panel1, control_id::totalField(ShareColumn::Current)), ROLE_SYSTEM_TEXT,
             L"Total, current share", L"votes per 10,000"},
            {::GetDlgItem(panel1, control_id::totalField(ShareColumn::Wanted)), ROLE_SYSTEM_TEXT,
             L"Total, wanted share", L"votes per 10,000"},
            {::GetDlgItem(window, control_id::kMemo1), ROLE_SYSTEM_TEXT, L"Log", nullptr},
            {::GetDlgItem(panel2, control_id::kGauge1), ROLE_SYSTEM_PROGRESSBAR, L"Progress",
             nullptr},
        };
        for (const auto& c : cases) {
            ASSERT_NE(c.control, nullptr) << c.name;
            const Accessible read = readAccessible(annotatedAccessible(c.control));
            EXPECT_EQ(read.name, c.name);
            EXPECT_EQ(read.role, c.role) << c.name;
            EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(read.culture)), LANG_ENGLISH) << c.name;
            if (c.description != nullptr) {
                EXPECT_EQ(read.description, c.description) << c.name;
            }
        }
        const HWND gauge = ::GetDlgItem(panel2, control_id::kGauge1);
        ::SetWindowTextW(gauge, L"100%");  // as the gauge shows at the end of Load
        EXPECT_EQ(readAccessible(annotatedAccessible(gauge)).value, L"100");

        // A screen reader asks for IAccessible by the id Windows gives it, written out here: a
        // program that took IID_IAccessible from the wrong library (liboleacc's import stub,
        // whose bytes are code) answered no screen reader.
        constexpr GUID kIAccessible = {
            0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        for (const HWND control : {gauge, cases[0].control}) {
            Microsoft::WRL::ComPtr<IAccessible> fromWindow;
            ASSERT_EQ(::AccessibleObjectFromWindow(
                          control, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                          reinterpret_cast<void**>(fromWindow.GetAddressOf())),
                      S_OK);
            EXPECT_EQ(readAccessible(fromWindow).name,
                      control == gauge ? L"Progress" : cases[0].name);
        }
        ::DestroyWindow(window);
    }
}

}  // namespace
