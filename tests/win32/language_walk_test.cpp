// Everything the Win32 window shows and tells assistive technology, in the pseudo-language that
// tests/languages/pseudo_language.py builds into a copy of the tree: every text bracketed
// ("[Ŀôàđ ·]"). A text outside brackets is one the program shows without translating it. Kept
// as they are: the caption "Form1", field names, numbers, file names and the program's name;
// the boxes' OK is Windows' own. With layout_window_test.cpp, whose check of every text's fit
// at 96 to 192 dots per inch then runs in the pseudo-language too. Run only there.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <chrono>
#include <string>
#include <vector>

#include "application_title.h"
#include "control_ids.h"
#include "message_boxes.h"
#include "message_loop.h"
#include "processing/text/translation.h"
#include "pseudo_texts.h"
#include "scratch_files.h"
#include "win32_form1.h"

namespace {

std::wstring windowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring taken(BSTR text) {
    std::wstring value = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"";
    ::SysFreeString(text);
    return value;
}

// The boxes' caption: the program's file name, as the window gives it.
std::string programTitle() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return applicationTitle(path);
}

class Walk {
  public:
    void see(const std::string& where, const std::wstring& text) {
        ++seen_;
        static const std::string title = programTitle();
        if (!test_support::untranslatedWords(narrow(text), title).empty()) {
            ADD_FAILURE() << where << ": \"" << narrow(text) << "\"";
        }
    }
    // The control's text, and what its accessible object tells a screen reader.
    void control(HWND control) {
        const std::string where = control_id::name(::GetDlgCtrlID(control));
        see(where, windowText(control));
        // IAccessible's id written out, as a screen reader asks for it (liboleacc's
        // IID_IAccessible is its import stub's bytes: accessible_window_test.cpp).
        constexpr GUID kIAccessible = {
            0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        Microsoft::WRL::ComPtr<IAccessible> object;
        if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                                kIAccessible,
                                                reinterpret_cast<void**>(object.GetAddressOf())))) {
            ADD_FAILURE() << where << " has no accessible object";
            return;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if (SUCCEEDED(object->get_accName(self, &text))) {
            see(where + " name", taken(text));
        }
        text = nullptr;
        if (SUCCEEDED(object->get_accDescription(self, &text))) {
            see(where + " description", taken(text));
        }
        text = nullptr;
        if (SUCCEEDED(object->get_accValue(self, &text))) {
            see(where + " value", taken(text));
        }
    }
    int seen() const { return seen_; }

  private:
    static std::string narrow(const std::wstring& text) {
        std::string bytes(static_cast<std::size_t>(::WideCharToMultiByte(
                              CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr)),
                          '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr);
        return bytes;
    }
    int seen_ = 0;
};

BOOL CALLBACK walkControl(HWND control, LPARAM walk) {
    reinterpret_cast<Walk*>(walk)->control(control);
    return TRUE;
}

TEST(LanguageWalk, EveryTextIsInTheProgramsLanguage) {
    using namespace std::chrono_literals;
    ASSERT_EQ(processing::currentLanguage().code(), "qps");
    test_support::ScratchFolder folder;
    test_support::writeFile(folder / "backup/ridings_data.vtq",
                            "Liberal\r\n1\r\nConservative\r\n3\r\nIndependent\r\n4\r\n");
    wchar_t previous[MAX_PATH]{};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.path().c_str()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::CoInitialize(nullptr);
    Walk walk;
    {
        const MessageBoxes boxes;
        Win32Form1 form;
        const HWND window = form.handle();
        ::ShowWindow(window, SW_SHOWNORMAL);
        const HWND panel1 = ::GetDlgItem(window, control_id::kPanel1);
        const HWND wantedLiberal =
            ::GetDlgItem(panel1, control_id::shareField(ShareColumn::Wanted, 0));
        const auto click = [&](int button) {
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            handleMessagesFor(1500ms);
        };
        click(control_id::kButton1);  // Load: the information box
        click(control_id::kButton3);  // Calculate
        ::SetWindowTextW(wantedLiberal, L"2500");
        click(control_id::kButton2);            // Convert/Save: done
        ::SetWindowTextW(wantedLiberal, L"x");  // an error box
        handleMessagesFor(500ms);
        ::SetWindowTextW(wantedLiberal, L"2500");  // what the walk reads of the fields: numbers
        handleMessagesFor(500ms);
        walk.see("title", windowText(window));
        ::EnumChildWindows(window, &walkControl, reinterpret_cast<LPARAM>(&walk));
        ASSERT_GE(boxes.seen().size(), 3U);
        for (const MessageBoxes::Box& box : boxes.seen()) {
            walk.see("box caption", box.caption);
            walk.see("box", box.text);
        }
        ::DestroyWindow(window);
    }
    ::CoUninitialize();
    ::SetCurrentDirectoryW(previous);
    std::printf("%d texts seen\n", walk.seen());
}

}  // namespace

// The tests run in the pseudo-language, which the copy's catalogue has.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (const std::optional<processing::Language> pseudo = processing::Language::named("qps")) {
        processing::setLanguage(*pseudo);
    }
    return RUN_ALL_TESTS();
}
