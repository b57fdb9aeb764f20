#include "win32_form1.h"

#include <algorithm>
#include <string>

#include "accessible_control.h"
#include "accessible_names.h"
#include "application_title.h"
#include "control_ids.h"
#include "form_design.h"
#include "gauge_face.h"
#include "gauge_painter.h"
#include "message_box.h"
#include "processing/text/text_encoding.h"
#include "regional_settings.h"
#include "wide_text.h"

using processing::ShareColumn;

namespace {

constexpr int kIconResource = 1;
constexpr int kLabelHeight = 13;

std::filesystem::path executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring windowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

Win32Form1::Win32Form1() : form_(*this, applicationTitle(executablePath())) {
    const HDC screen = ::GetDC(nullptr);
    dpi_ = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // "MS Sans Serif", 8 points: 11 pixels high at 96 dots per inch.
    font_.reset(::CreateFontW(-scaled(form_design::kFontPixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif"));

    WNDCLASSEXW style{};
    style.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
    style.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    style.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const form_design::Rect& place = form_design::kWindow;
    create(L"TForm1", style, WS_EX_CONTROLPARENT, toWide(form_design::kCaption).c_str(),
           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
           RECT{scaled(place.left), scaled(place.top), scaled(place.left + place.width),
                scaled(place.top + place.height)},
           nullptr, 0);
    form_.setDecimalSymbol(userDecimalSymbol());
}

Win32Form1::~Win32Form1() {
    if (handle() != nullptr) {
        ::DestroyWindow(handle());
    }
}

int Win32Form1::scaled(int pixels) const {
    return ::MulDiv(pixels, dpi_, USER_DEFAULT_SCREEN_DPI);
}

// The width a text needs in the window's font, in pixels at 96 dots per inch.
int Win32Form1::textWidth(const std::wstring& text) const {
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen, font_.get());
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return ::MulDiv(size.cx, USER_DEFAULT_SCREEN_DPI, dpi_) + 1;
}

HWND Win32Form1::addControl(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style,
                            DWORD extendedStyle, const form_design::Rect& place, int id) {
    const HWND control = ::CreateWindowExW(
        extendedStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, scaled(place.left),
        scaled(place.top), scaled(place.width), scaled(place.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

// The controls in the order of their tab stops: the log, Panel1 with the share columns, Panel2
// with the buttons.
void Win32Form1::createControls() {
    using namespace form_design;
    const auto label = [this](HWND parent, int number, std::string_view caption, int left,
                              int top) {
        const std::wstring text = toWide(caption);
        addControl(parent, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0,
                   Rect{left, top, textWidth(text), kLabelHeight}, control_id::kLabels + number);
    };
    const auto edit = [this](HWND parent, std::string_view text, DWORD style, const Rect& place,
                             int id, AccessibleAnnotation annotation) {
        const HWND control = addControl(parent, L"EDIT", toWide(text), WS_TABSTOP | style,
                                        WS_EX_CLIENTEDGE, place, id);
        ::SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        annotateForAssistiveTechnology(control, std::move(annotation));
        return control;
    };
    const std::wstring shareDescription = toWide(accessible_names::kShareDescription);

    memo1_ = edit(
        handle(), "",
        ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL,
        Rect{}, control_id::kMemo1, {toWide(accessible_names::kLog), L"", ROLE_SYSTEM_TEXT});

    panel1_.emplace(handle(), control_id::kPanel1);
    const HWND panel1 = panel1_->handle();
    label(panel1, 16, kHeading, kOldColumnLeft, 0);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        label(panel1, party + 1, processing::windows1252ToUtf8(processing::kRoster[party].key), 0,
              captionTop(party));
    }
    label(panel1, 15, kTotalsCaption, 0, captionTop(processing::kPartyCount));
    for (const ShareColumn column : {ShareColumn::Old, ShareColumn::New}) {
        for (int party = 0; party < processing::kPartyCount; ++party) {
            edit(panel1, kFieldStartText, ES_AUTOHSCROLL, shareField(column, party),
                 control_id::shareField(column, party),
                 {toWide(accessible_names::shareField(column, party)), shareDescription,
                  ROLE_SYSTEM_TEXT});
        }
        edit(panel1, kFieldStartText, ES_AUTOHSCROLL, totalField(column),
             control_id::totalField(column),
             {toWide(accessible_names::total(column)), shareDescription, ROLE_SYSTEM_TEXT});
    }

    panel2_.emplace(handle(), control_id::kPanel2);
    const HWND panel2 = panel2_->handle();
    const int buttonIds[] = {control_id::kButton3, control_id::kButton2, control_id::kButton1};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const HWND button =
            addControl(panel2, L"BUTTON", toWide(kButtons[i].caption), WS_TABSTOP | BS_PUSHBUTTON,
                       0, kButtons[i].place, buttonIds[i]);
        ::EnableWindow(button, buttonIds[i] == control_id::kButton1);
    }
    gauge1_ = addControl(panel2, L"STATIC", L"0%", SS_OWNERDRAW, 0, kGauge, control_id::kGauge1);
    annotateForAssistiveTechnology(
        gauge1_, {toWide(accessible_names::kGauge), L"", ROLE_SYSTEM_PROGRESSBAR});
    ::ShowWindow(gauge1_, SW_HIDE);
    built_ = true;
}

// Panel2 along the top, Panel1 on the right below it, the log filling the rest.
void Win32Form1::layOut(int clientWidth, int clientHeight) {
    const int top = scaled(form_design::kPanel2Height);
    const int right = scaled(form_design::kPanel1Width);
    const int logWidth = std::max(clientWidth - right, 0);
    const int belowHeight = std::max(clientHeight - top, 0);
    ::MoveWindow(panel2_->handle(), 0, 0, clientWidth, top, TRUE);
    ::MoveWindow(panel1_->handle(), logWidth, top, right, belowHeight, TRUE);
    ::MoveWindow(memo1_, 0, top, logWidth, belowHeight, TRUE);
}

LRESULT Win32Form1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createControls();
            return 0;
        case WM_SIZE:
            layOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID == static_cast<UINT>(control_id::kGauge1)) {
                ::paintGauge(item, form_.gaugeProgress());
                return TRUE;
            }
            break;
        }
        case WM_SETTINGCHANGE:
            if (announcesRegionalChange(message, lParam)) {
                form_.setDecimalSymbol(userDecimalSymbol());
            }
            ::InvalidateRect(gauge1_, nullptr, FALSE);  // high contrast may have changed
            break;
        case WM_SYSCOLORCHANGE:
            ::InvalidateRect(gauge1_, nullptr, FALSE);
            break;
        case WM_CLOSE:
            if (!form_.mayClose()) {
                return 0;  // closed when the pass ends
            }
            break;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(handle(), message, wParam, lParam);
}

void Win32Form1::command(int id, int notification) {
    if (!built_) {
        return;
    }
    if (notification == BN_CLICKED) {
        switch (id) {
            case control_id::kButton1:
                form_.Button1Click();
                return;
            case control_id::kButton3:
                form_.Button3Click();
                return;
            case control_id::kButton2:
                form_.Button2Click();
                return;
            default:
                return;
        }
    }
    if (notification == EN_CHANGE) {
        for (const ShareColumn column : {ShareColumn::Old, ShareColumn::New}) {
            if (id >= control_id::shareField(column, 0) && id < control_id::totalField(column)) {
                column == ShareColumn::Old ? form_.LibChange() : form_.NLibChange();
            }
        }
    }
}

HWND Win32Form1::field(ShareColumn column, int party) const {
    return ::GetDlgItem(panel1_->handle(), control_id::shareField(column, party));
}

void Win32Form1::clearLog() {
    ::SetWindowTextW(memo1_, L"");
}

void Win32Form1::appendLog(std::string_view line) {
    const int end = ::GetWindowTextLengthW(memo1_);
    const std::wstring text = (end > 0 ? L"\r\n" : L"") + toWide(line);
    ::SendMessageW(memo1_, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendMessageW(memo1_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(memo1_, EM_SCROLLCARET, 0, 0);
}

void Win32Form1::setGaugeVisible(bool visible) {
    ::ShowWindow(gauge1_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Form1::paintGauge(int percent) {
    // The text is what screen readers and test tools read; the drawing shows the same value.
    ::SetWindowTextW(gauge1_, toWide(gauge_face::text(percent)).c_str());
    ::InvalidateRect(gauge1_, nullptr, FALSE);
    ::UpdateWindow(gauge1_);
}

void Win32Form1::stayResponsive() {
    // Looking at the queue is what tells Windows the window is alive, and it also answers
    // messages that other programs send; of the queued messages only paints are taken, so clicks
    // and keys wait for the pass to end.
    MSG message{};
    while (::PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ::DispatchMessageW(&message);
    }
}

void Win32Form1::closeWindow() {
    ::DestroyWindow(handle());
}

void Win32Form1::enableButton(processing::Button button) {
    const int id =
        button == processing::Button::Calculate ? control_id::kButton3 : control_id::kButton2;
    ::EnableWindow(::GetDlgItem(panel2_->handle(), id), TRUE);
}

std::string Win32Form1::shareText(ShareColumn column, int party) {
    return toUtf8(windowText(field(column, party)));
}

void Win32Form1::setShareText(ShareColumn column, int party, std::string_view text) {
    ::SetWindowTextW(field(column, party), toWide(text).c_str());
}

void Win32Form1::setTotalText(ShareColumn column, std::string_view text) {
    ::SetDlgItemTextW(panel1_->handle(), control_id::totalField(column), toWide(text).c_str());
}

void Win32Form1::showBox(BoxKind kind, std::string_view caption, std::string_view text) {
    showMessageBox(handle(), kind, caption, text);
}
