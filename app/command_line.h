#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program's command line, the same on every system:
//
//   datachanger [PATH]
//   datachanger --help | -h        (on Windows also /?)
//   datachanger --version | -v
//
// Any other word that starts with "-" is an option the program does not have; a word after
// "--" is a path whatever it starts with. The words are paths as the system handed them over
// (bytes on Linux, UTF-16 on Windows), never converted.

enum class CommandLineRequest { Run, ShowHelp, ShowVersion };

// What the words ask for: the help or the version if one of them (before "--", and not the
// value of a command's option: "rescale --output -v" writes to a file named "-v") names it, in
// which case nothing else is looked at; otherwise a run.
CommandLineRequest requestOf(std::span<const std::filesystem::path> words);

// An option of the window's toolkit, which the toolkit takes out of the words itself (Qt's
// -platform, -display, -style ...): its name without the "-", and whether a value follows it.
// The toolkit takes it with one "-" or two, and one with a value also as "-name=value".
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};

// The paths the words name for a run, without the "--" that may stand before them and without
// the toolkit's options (and their values). Throws StartupError (data_folder.h) for an option
// that neither the program nor the toolkit has, naming it.
std::vector<std::filesystem::path> pathsOf(std::span<const std::filesystem::path> words,
                                           std::span<const ToolkitOption> toolkitOptions = {});

// What --help and --version show, as lines ending in "\n" (UTF-8).
std::string helpText();
std::string versionText();
