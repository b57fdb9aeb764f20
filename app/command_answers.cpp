#include "command_answers.h"

#include <iostream>
#include <ostream>
#include <system_error>

#include "application_title.h"
#include "command_line.h"
#include "data_folder.h"
#include "exit_status.h"
#include "scripted_run.h"

std::optional<int> answeredWithoutWindow(std::span<const std::filesystem::path> words,
                                         const std::string& title, StandardOutput& output) {
    std::ostream stream(&output);
    switch (requestOf(words)) {
        case CommandLineRequest::ShowHelp:
            stream << helpText();
            return output.closed(kDone, title);
        case CommandLineRequest::ShowVersion:
            stream << versionText();
            return output.closed(kDone, title);
        case CommandLineRequest::Run:
            break;
    }
    try {
        if (const std::optional<ScriptedRun> run = scriptedRunOf(words)) {
            const int status = runScripted(*run, stream, std::cerr, title);
            return status == kRefused ? status : output.closed(status, title);
        }
    } catch (const StartupError& refusal) {
        std::cerr << title << ": " << refusal.what() << '\n';
        return kRefused;
    }
    return std::nullopt;
}

std::string programTitle(const char* argv0) {
    std::error_code unknown;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) {
        program = argv0;
    }
    return applicationTitle(program);
}
