// datachanger on Linux: the program a person or a script starts. It answers --help, --version
// and the scripted runs itself, without loading any toolkit, and hands every other command line
// to the window program, which it becomes (execv: the same process, its id, environment,
// status and DESKTOP_STARTUP_ID). The window program is the installed one in
// ../libexec/datachanger/ from this program's folder, as in the build folder.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "command_answers.h"
#include "data_folder.h"
#include "exit_status.h"
#include "processing/files/file_errors.h"
#include "processing/files/locale_charset.h"
#include "processing/text/translation.h"
#include "standard_output.h"
#include "user_language.h"

namespace {

// The window program: beside this program's folder, in the private folder of its programs.
std::filesystem::path windowProgram() {
    std::error_code unknown;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
    return self.parent_path().parent_path() / "libexec" / "datachanger" / "datachanger";
}

}  // namespace

int main(int argc, char* argv[]) {
    StandardOutput standardOutput;
    // What this program says goes to a terminal or a log in the user's character set; the
    // window program it may become speaks UTF-8 to its toolkit.
    processing::speakLocaleCharset();
    processing::setLanguage(languageOfEnvironment());
    const std::string title = programTitle(argv[0]);
    const std::vector<std::filesystem::path> words(argv + 1, argv + argc);
    if (const std::optional<int> status = answeredWithoutWindow(words, title, standardOutput)) {
        return *status;
    }
    const std::filesystem::path window = windowProgram();
    ::execv(window.c_str(), argv);
    std::cerr << title << ": "
              << processing::filled(
                     // TRANSLATORS: {1} is the window program's path, {2} the system's reason.
                     processing::translated("cannot start the window program {1}: {2}"),
                     {quotedPath(window), processing::systemReason(errno)})
              << '\n';
    return kPassFailed;
}
