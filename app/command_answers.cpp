/*
 * Sorts a command line into work answered here, whose exit status is returned, and the window's,
 * marked by nullopt. Parsing comes first; then the request selects help, version or a scripted
 * run. What is printed goes through the caller's StandardOutput.
 */
#include "command_answers.h"

#include <iostream>
#include <ostream>
#include <system_error>

#include "application_title.h"
#include "command_line.h"
#include "data_folder.h"
#include "exit_status.h"
#include "qt_options.h"
#include "scripted_run.h"

std::optional<int> answeredWithoutWindow(std::span<const std::filesystem::path> words,
                                         const std::string& title, StandardOutput& output) {
    CommandLine line;
    try {
        line = commandLineOf(words, kQtOptions);
    } catch (const StartupError& refusal) {
        if (!namesCommand(words)) {
            return std::nullopt;  // the window program says it, in its box too
        }
        std::cerr << title << ": " << refusal.what() << '\n';
        return kRefused;
    }
    std::ostream stream(&output);
    switch (line.request) {
        case CommandLineRequest::ShowHelp:
            stream << helpText();
            return output.closed(kDone, title);
        case CommandLineRequest::ShowVersion:
            stream << versionText();
            return output.closed(kDone, title);
        case CommandLineRequest::Run:
            break;
    }
    if (!line.scriptedRun) {
        return std::nullopt;
    }
    const int status = runScripted(*line.scriptedRun, stream, std::cerr, title);
    // A refused run keeps its status and skips closed(); other statuses, a failed pass's included,
    // go through it.
    return status == kRefused ? status : output.closed(status, title);
}

std::string programTitle(const char* argv0) {
    std::error_code unknown;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    // The error_code overload reports an unreadable link here instead of throwing, and argv0 then
    // supplies the name.
    if (unknown) {
        program = argv0;
    }
    return applicationTitle(program);
}
