#include "win32_form1.h"

#include <algorithm>
#include <array>
#include <string>

#include "accessible_control.h"
#include "accessible_names.h"
#include "application_title.h"
#include "control_ids.h"
#include "display_scale.h"
#include "executable_path.h"
#include "form_design.h"
#include "gauge_face.h"
#include "gauge_painter.h"
#include "gdi_handles.h"
#include "message_box.h"
#include "party_names.h"
#include "processing/text/translation.h"
#include "regional_settings.h"
#include "user_language.h"
#include "wide_text.h"
#include "window_font.h"

namespace {

constexpr int kIconResource = 1;
// The window's one timer: the pause in typing after which a waiting announcement is spoken.
constexpr UINT_PTR kTypingPauseTimer = 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExtendedStyle = WS_EX_CONTROLPARENT;
// A button's caption needs this much beside and above it for the button's edges and its focus
// rectangle, at 96 dots per inch.
constexpr int kButtonFrameWidth = 12;
constexpr int kButtonFrameHeight = 8;
constexpr int kLargeField = 1000;  // a field's size while its frame is measured

constexpr int kTotalsLabel = 15;  // Label15, and Label16 the heading
constexpr int kHeadingLabel = 16;
// The buttons' identifiers, in the order of the design's buttons.
constexpr std::array<int, form_design::kButtons.size()> kButtonIds{
    control_id::kButton3, control_id::kButton2, control_id::kButton1};

BOOL CALLBACK setFont(HWND control, LPARAM font) {
    ::SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

std::wstring windowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

Win32Form1::Win32Form1(UiaNotificationCalls calls)
    : form_(*this, applicationTitle(executablePath())) {
    WNDCLASSEXW style{};
    style.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
    style.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    style.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // At the designed place and size; grown when its controls are made and measured.
    const form_design::Rect& design = form_design::kWindow;
    create(L"TForm1", style, kWindowExtendedStyle, toWide(form_design::kCaption).c_str(),
           kWindowStyle,
           RECT{design.left, design.top, design.left + design.width, design.top + design.height},
           // TRANSLATORS: put into "Windows could not create {1} (error {2}).": the program's
           // main window.
           nullptr, 0, processing::translated("the window"));
    try {
        form_.FormCreate();
        announcer_.emplace(handle(), calls);
        form_.setDecimalSymbol(userDecimalSymbol());
    } catch (...) {
        abandonWindow();  // while the controls' objects are still there
        throw;
    }
}

Win32Form1::~Win32Form1() {
    if (handle() != nullptr) {
        ::DestroyWindow(handle());
    }
}

int Win32Form1::scaled(int pixels) const {
    return form_layout::scaled(pixels, dpi_);
}

// The window's font as the layout needs it measured, with the frame of the share fields as the
// system draws them.
form_layout::FontMeasures Win32Form1::fontMeasures() const {
    form_layout::FontMeasures measures;
    measures.dpi = dpi_;
    TEXTMETRICW metrics{};
    {
        const ScreenDc screen = screenDc();
        const Selection selected(screen.get(), font_.get());
        ::GetTextMetricsW(screen.get(), &metrics);
    }
    measures.lineHeight = metrics.tmHeight;
    measures.textWidth = [font = font_.get()](std::string_view text) {
        return drawnTextWidth(font, toWide(text));
    };

    // A field's text area is its formatting rectangle: inside the sunken edge, less the margins
    // the edit control keeps for its font. The caret needs one pixel more after the text.
    const HWND probe = field(ShareColumn::Current, 0);
    ::MoveWindow(probe, 0, 0, kLargeField, kLargeField, FALSE);
    RECT textArea{};
    ::SendMessageW(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textArea));
    RECT client{};
    ::GetClientRect(probe, &client);
    measures.fieldFrameWidth = kLargeField - (textArea.right - textArea.left) + 1;
    measures.fieldFrameHeight = kLargeField - (client.bottom - client.top) + 2;
    measures.buttonFrameWidth = scaled(kButtonFrameWidth);
    measures.buttonFrameHeight = scaled(kButtonFrameHeight);
    return measures;
}

HWND Win32Form1::addControl(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style,
                            DWORD extendedStyle, int id) {
    const HWND control = ::CreateWindowExW(
        extendedStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) {
        throwCreationFailure(
            processing::filled(processing::translated("the control {1}"), {control_id::name(id)}),
            ::GetLastError());
    }
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

// The controls in the order of their tab stops: the log, Panel1 with the share columns, Panel2
// with the buttons. They are placed when the window is laid out.
void Win32Form1::createControls() {
    using namespace form_design;
    dpi_ = display_scale::windowDpi(handle());
    font_ = windowFont(dpi_);
    const auto label = [this](HWND parent, int number, std::string_view caption) {
        addControl(parent, L"STATIC", toWide(caption), SS_LEFT | SS_NOPREFIX, 0,
                   control_id::kLabels + number);
    };
    const auto edit = [this](HWND parent, std::string_view text, DWORD style, int id,
                             AccessibleAnnotation annotation) {
        const HWND control =
            addControl(parent, L"EDIT", toWide(text), WS_TABSTOP | style, WS_EX_CLIENTEDGE, id);
        ::SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        annotateForAssistiveTechnology(control, std::move(annotation));
        return control;
    };
    const std::wstring shareDescription = toWide(accessible_names::shareDescription());
    const LCID culture = MAKELCID(
        windowsLanguageOfTexts(processing::currentLanguage(), ::GetUserDefaultUILanguage()),
        SORT_DEFAULT);

    memo1_ = edit(
        handle(), "",
        ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL,
        control_id::kMemo1, {toWide(accessible_names::logName()), L"", ROLE_SYSTEM_TEXT, culture});

    panel1_.emplace(handle(), control_id::kPanel1);
    const HWND panel1 = panel1_->handle();
    label(panel1, kHeadingLabel, heading());
    for (int party = 0; party < processing::kPartyCount; ++party) {
        label(panel1, party + 1, partyCaption(party));
    }
    label(panel1, kTotalsLabel, totalsCaption());
    for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
        for (int party = 0; party < processing::kPartyCount; ++party) {
            edit(panel1, kFieldStartText, ES_AUTOHSCROLL, control_id::shareField(column, party),
                 {toWide(accessible_names::shareField(column, party)), shareDescription,
                  ROLE_SYSTEM_TEXT, culture});
        }
        edit(
            panel1, kFieldStartText, ES_AUTOHSCROLL, control_id::totalField(column),
            {toWide(accessible_names::total(column)), shareDescription, ROLE_SYSTEM_TEXT, culture});
    }

    panel2_.emplace(handle(), control_id::kPanel2);
    const HWND panel2 = panel2_->handle();
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        addControl(panel2, L"BUTTON", toWide(buttonCaption(kButtons[i])),
                   WS_TABSTOP | BS_PUSHBUTTON, 0, kButtonIds[i]);
    }
    gauge1_ = addControl(panel2, L"STATIC", L"0%", SS_OWNERDRAW, 0, control_id::kGauge1);
    annotateForAssistiveTechnology(
        gauge1_, {toWide(accessible_names::gaugeName()), L"", ROLE_SYSTEM_PROGRESSBAR, culture});
    ::ShowWindow(gauge1_, SW_HIDE);
    built_ = true;

    placeControls();
    const form_design::Rect& design = form_design::kWindow;
    placeWindow(scaled(design.left), scaled(design.top), scaled(design.width),
                scaled(design.height));
}

// The window with its frame's corner at `left`, `top`, at least `width` × `height` and large
// enough for the layout's client area.
void Win32Form1::placeWindow(int left, int top, int width, int height) {
    const RECT needed =
        display_scale::outerRect(left, top, layout_.clientWidth, layout_.clientHeight, kWindowStyle,
                                 kWindowExtendedStyle, dpi_);
    ::SetWindowPos(handle(), nullptr, left, top, std::max<int>(width, needed.right - needed.left),
                   std::max<int>(height, needed.bottom - needed.top),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every control in its place for the window's font at the window's resolution.
void Win32Form1::placeControls() {
    layout_ = form_layout::layOut(fontMeasures());
    const auto place = [](HWND parent, int id, const form_design::Rect& rect) {
        ::MoveWindow(::GetDlgItem(parent, id), rect.left, rect.top, rect.width, rect.height, TRUE);
    };
    const HWND panel1 = panel1_->handle();
    place(panel1, control_id::kLabels + kHeadingLabel, layout_.heading);
    for (int row = 0; row <= processing::kPartyCount; ++row) {
        const int label = row < processing::kPartyCount ? row + 1 : kTotalsLabel;
        place(panel1, control_id::kLabels + label, layout_.captions[row]);
    }
    for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
        for (int party = 0; party < processing::kPartyCount; ++party) {
            place(panel1, control_id::shareField(column, party), layout_.field(column, party));
        }
        place(panel1, control_id::totalField(column), layout_.total(column));
    }
    const HWND panel2 = panel2_->handle();
    for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
        place(panel2, kButtonIds[i], layout_.buttons[i]);
    }
    place(panel2, control_id::kGauge1, layout_.gauge);
    RECT client{};
    ::GetClientRect(handle(), &client);
    layOut(client.right, client.bottom);
}

// The window has moved to a screen of another resolution: the font and the layout follow, and
// the window takes the place the system suggests, grown where the layout needs more.
void Win32Form1::changeDpi(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    font_ = windowFont(dpi_);
    ::EnumChildWindows(handle(), setFont, reinterpret_cast<LPARAM>(font_.get()));
    placeControls();
    placeWindow(suggested.left, suggested.top, suggested.right - suggested.left,
                suggested.bottom - suggested.top);
}

// Panel2 along the top, Panel1 on the right below it, the log filling the rest.
void Win32Form1::layOut(int clientWidth, int clientHeight) {
    const int top = layout_.panel2Height;
    const int right = layout_.panel1Width;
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
            if (built_) {
                layOut(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_DPICHANGED:
            changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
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
        case WM_TIMER:
            if (wParam == kTypingPauseTimer) {
                ::KillTimer(handle(), kTypingPauseTimer);
                form_.typingPaused();
                return 0;
            }
            break;
        case WM_CLOSE:
            if (!form_.mayClose()) {
                return 0;  // closed when the pass ends
            }
            break;
        case WM_DESTROY:
            if (created()) {  // not when a failed creation destroys it: main reports that
                ::PostQuitMessage(0);
            }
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
    // An edit reports every change of its text, the program's writes too: only the operator's
    // run a handler.
    if (notification == EN_CHANGE && !writingShare_) {
        for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
            if (id >= control_id::shareField(column, 0) && id < control_id::totalField(column)) {
                column == ShareColumn::Current ? form_.LibChange() : form_.NLibChange();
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

void Win32Form1::paintGauge(int /*percent*/) {
    // The drawing shows the form's value.
    ::InvalidateRect(gauge1_, nullptr, FALSE);
    ::UpdateWindow(gauge1_);
}

void Win32Form1::tellGaugeValue(int percent) {
    // The text is what screen readers read, and its change what they hear.
    ::SetWindowTextW(gauge1_, toWide(gauge_face::text(percent)).c_str());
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

void Win32Form1::setButtonEnabled(Button button, bool enabled) {
    const int id = button == Button::Calculate ? control_id::kButton3 : control_id::kButton2;
    ::EnableWindow(::GetDlgItem(panel2_->handle(), id), enabled ? TRUE : FALSE);
}

std::string Win32Form1::shareText(ShareColumn column, int party) {
    return toUtf8(windowText(field(column, party)));
}

void Win32Form1::setShareText(ShareColumn column, int party, std::string_view text) {
    writingShare_ = true;
    ::SetWindowTextW(field(column, party), toWide(text).c_str());
    writingShare_ = false;
}

void Win32Form1::setTotalText(ShareColumn column, std::string_view text) {
    ::SetDlgItemTextW(panel1_->handle(), control_id::totalField(column), toWide(text).c_str());
}

bool Win32Form1::hasFocus(ShareColumn column, int party) {
    return ::GetFocus() == field(column, party);
}

void Win32Form1::reportFailure(std::string_view message) {
    form_.reportFailure(message);
}

void Win32Form1::showBox(BoxKind kind, std::string_view caption, std::string_view text) {
    showMessageBox(handle(), kind, caption, text);
}

void Win32Form1::speak(const announcements::Announcement& what, std::string_view text) {
    announcer_->speak(what, toWide(text));
}

void Win32Form1::startTypingPause(std::chrono::milliseconds pause) {
    // Again, when it runs: the pause counts from the latest change.
    ::SetTimer(handle(), kTypingPauseTimer, static_cast<UINT>(pause.count()), nullptr);
}
