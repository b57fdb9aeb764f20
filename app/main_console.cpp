// datachanger.com, the program's words in a console. Command Prompt and PowerShell try .com
// before .exe, so "datachanger" typed in either starts this program beside datachanger.exe. It
// answers the scripted run, --help and --version in the console, with their exit status, and
// refuses there an option the program does not have; every other command line (none, or the
// data to open) goes to the window program with its words as they were typed, and this program
// returns at once without waiting for the window.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "application_title.h"
#include "command_line.h"
#include "command_line_words.h"
#include "console_stream.h"
#include "data_folder.h"
#include "executable_path.h"
#include "processing/text/translation.h"
#include "scripted_run.h"
#include "system_message.h"
#include "user_language.h"

namespace {

// Starts the window program beside this one, with the words this one was given, in the
// console's current folder. Says on `errors` why it could not.
int startWindowProgram(std::ostream& errors, const std::string& title) {
    const std::filesystem::path window = executablePath().replace_extension(L".exe");
    std::wstring commandLine =
        L'"' + window.wstring() + L'"' + argumentsAfterProgramName(::GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(window.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         nullptr, &startup, &started) == 0) {
        errors << title << ": "
               << processing::filled(
                      // TRANSLATORS: {1} is the window program's path, {2} Windows' error number.
                      processing::translated("Windows could not start {1} (error {2})."),
                      {quotedPath(window), std::to_string(::GetLastError())})
               << '\n';
        return kPassFailed;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return kDone;
}

// What the words ask for, done: its exit status.
int answered(const std::vector<std::filesystem::path>& words, std::ostream& output,
             std::ostream& errors, const std::string& title) {
    CommandLine line;
    try {
        line = commandLineOf(words);
    } catch (const StartupError& refusal) {
        errors << title << ": " << refusal.what() << '\n';
        return kRefused;
    }
    switch (line.request) {
        case CommandLineRequest::ShowHelp:
            output << helpText();
            return kDone;
        case CommandLineRequest::ShowVersion:
            output << versionText();
            return kDone;
        case CommandLineRequest::Run:
            break;
    }
    if (line.scriptedRun) {
        return runScripted(*line.scriptedRun, output, errors, title);
    }
    return startWindowProgram(errors, title);
}

}  // namespace

int wmain() {
    processing::setLanguage(languageOfWindowsLanguage(::GetUserDefaultUILanguage()));
    const std::string title = applicationTitle(executablePath());
    ConsoleStream standardOutput(STD_OUTPUT_HANDLE);
    ConsoleStream standardError(STD_ERROR_HANDLE);
    std::ostream output(&standardOutput);
    std::ostream errors(&standardError);
    // Windows has no SIGPIPE: a write to standard output that fails (a pipe whose reader has
    // gone, a full disk, a handle the program was started without) ends the program there, with
    // the files written so far whole.
    standardOutput.onFailure([&errors, &title](unsigned long error) {
        errors << title << ": "
               << processing::filled(processing::translated("write error: {1}"),
                                     {systemMessage(error)})
               << '\n';
        errors.flush();
        ::ExitProcess(kPassFailed);
    });
    const int status = answered(commandLineArguments(), output, errors, title);
    output.flush();  // what is left of the last line, while the failure can still be told
    return status;
}
