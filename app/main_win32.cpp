#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <objbase.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "application_title.h"
#include "command_line.h"
#include "command_line_words.h"
#include "data_folder.h"
#include "executable_path.h"
#include "exit_status.h"
#include "message_box.h"
#include "scripted_run.h"
#include "user_language.h"
#include "win32_form1.h"

namespace {

// Says in the error box why the program cannot start, and gives the status it ends with.
int refusedStart(const std::string& title, const std::exception& error, int status) {
    const auto* refusal = dynamic_cast<const StartupError*>(&error);
    showMessageBox(nullptr, BoxKind::Error, title,
                   refusal != nullptr ? refusal->boxText() : error.what());
    ::CoUninitialize();
    return status;
}

// Shows a text written for standard output in a box: its lines without the last line end.
void showAnswer(const std::string& title, const std::string& text) {
    showMessageBox(nullptr, BoxKind::Information, title,
                   std::string_view(text).substr(0, text.find_last_not_of('\n') + 1));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    processing::setLanguage(languageOfWindowsLanguage(::GetUserDefaultUILanguage()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    // A program without a console answers /?, --help and --version in a box.
    const std::vector<std::filesystem::path> words = commandLineArguments();
    const std::string title = applicationTitle(executablePath());
    CommandLine line;
    try {
        line = commandLineOf(words);
    } catch (const StartupError& refusal) {
        showMessageBox(nullptr, BoxKind::Error, title, refusal.boxText());
        return kRefused;
    }
    switch (line.request) {
        case CommandLineRequest::ShowHelp:
            showAnswer(title, helpText());
            return kDone;
        case CommandLineRequest::ShowVersion:
            showAnswer(title, versionText());
            return kDone;
        case CommandLineRequest::Run:
            break;
    }
    // shares and rescale, which a console answers through datachanger.com, given to the window
    // program itself (from Run, say): what they print in the information box, what they say of a
    // failure in the error box.
    if (line.scriptedRun) {
        std::ostringstream printed;
        std::ostringstream said;
        const int status = runScripted(*line.scriptedRun, printed, said, title);
        if (!said.str().empty()) {
            showMessageBox(nullptr, status == kDone ? BoxKind::Information : BoxKind::Error, title,
                           said.str());
        }
        if (status == kDone) {
            showAnswer(title, printed.str());
        }
        return status;
    }
    // COM on the window's thread: the controls' accessible objects are handed to screen readers
    // in other processes through it.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        enterDataFolder(line.paths);
    } catch (const std::exception& error) {
        return refusedStart(title, error, kRefused);
    }

    std::optional<Win32Form1> form;
    try {
        form.emplace();
    } catch (const std::exception& error) {  // no window to show: no display, say
        return refusedStart(title, error, kPassFailed);
    }
    ::ShowWindow(form->handle(), showCommand);
    ::UpdateWindow(form->handle());

    // Tab, Shift+Tab and the arrow keys move between the controls, as in a dialog box.
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(form->handle(), &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::CoUninitialize();
    return static_cast<int>(message.wParam);
}
