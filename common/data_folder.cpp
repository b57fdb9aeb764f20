#include "data_folder.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "processing/text/translation.h"

namespace fs = std::filesystem;

namespace {

// Whether a file name is the ASCII name given, in any case. Compared as the system spells
// names (UTF-16 on Windows, bytes on Linux), so that no name needs converting.
bool isNamedIgnoringCase(const fs::path::string_type& name, std::string_view ascii) {
    const auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::equal(name, ascii, {}, lower, lower);
}

// Whether the last part of the path is the backup folder's name. Windows finds folders whatever
// the case of their names; Linux only as they are spelled.
bool isBackupFolder(const fs::path& folder) {
#ifdef _WIN32
    return isNamedIgnoringCase(folder.filename().native(), "backup");
#else
    return folder.filename().native() == "backup";
#endif
}

bool isDataFile(const fs::path& file) {
    return isNamedIgnoringCase(file.extension().native(), ".vtq");
}

// The system's reason, in English on every system ("Permission denied").
std::string reason(const std::error_code& error) {
    return error.default_error_condition().message();
}

// The refusal of a path: `commandLine` after the program's name on a terminal, `box` a whole
// sentence for the window's box; in both the path in quotes for {1} and the system's reason, if
// given, for {2}.
[[noreturn]] void cannotOpen(const fs::path& path, std::string_view commandLine,
                             std::string_view box, const std::string& why = {}) {
    throw StartupError(processing::filled(commandLine, {quotedPath(path), why}),
                       processing::filled(box, {quotedPath(path), why}));
}

// For a reason the system gives.
[[noreturn]] void cannotOpen(const fs::path& path, const std::error_code& error) {
    // TRANSLATORS: {1} is the path given, quoted; {2} the reason, a sentence's end: "there is no
    // such file or folder".
    cannotOpen(path, processing::translated("cannot open {1}: {2}."),
               processing::translated("Data Changer cannot open {1}: {2}."), reason(error));
}

}  // namespace

std::string quotedPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return processing::filled(
        // TRANSLATORS: a path or a value quoted in a message, in the language's own quotation
        // marks: in French, « {1} » with no-break spaces inside.
        processing::translated("quoted", "\"{1}\""), {std::string(text.begin(), text.end())});
}

std::optional<fs::path> dataFolderOf(std::span<const fs::path> arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    if (arguments.size() > 1) {
        const std::string given = std::to_string(arguments.size());
        throw StartupError(
            processing::filled(processing::translated("only one data folder or .vtq file is "
                                                      "taken; it was given {1}."),
                               {given}),
            processing::filled(processing::translated("Data Changer opens one data folder or "
                                                      ".vtq file; it was given {1}."),
                               {given}));
    }
    const fs::path& given = arguments.front();
    std::error_code error;
    const fs::path real = given.empty() ? fs::path() : fs::canonical(given, error);
    if (given.empty() || error == std::errc::no_such_file_or_directory ||
        error == std::errc::not_a_directory) {
        cannotOpen(given,
                   processing::translated("cannot open {1}: there is no such file or folder."),
                   processing::translated(
                       "Data Changer cannot open {1}: there is no such file or folder."));
    }
    if (error) {
        cannotOpen(given, error);
    }
    const fs::file_status status = fs::status(real, error);
    if (error) {
        cannotOpen(given, error);
    }
    if (fs::is_directory(status)) {
        if (isBackupFolder(real) && !fs::is_directory(real / "backup", error)) {
            return real.parent_path();
        }
        return real;
    }
    if (!fs::is_regular_file(status) || !isDataFile(real)) {
        cannotOpen(given,
                   processing::translated("cannot open {1}: it is neither a data folder nor a .vtq "
                                          "data file."),
                   processing::translated("Data Changer cannot open {1}: it is neither a data "
                                          "folder nor a .vtq data file."));
    }
    const fs::path folder = real.parent_path();
    return isBackupFolder(folder) ? folder.parent_path() : folder;
}

void enterDataFolder(std::span<const fs::path> arguments) {
    const std::optional<fs::path> folder = dataFolderOf(arguments);
    if (!folder) {
        return;
    }
    std::error_code error;
    fs::current_path(*folder, error);
    if (error) {
        cannotOpen(*folder, error);
    }
}
