#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripted_run.h"

// The program's command line, the same on every system, read by its one table of commands and
// options (option_table.h):
//
//   datachanger [PATH]
//   datachanger shares [PATH]
//   datachanger rescale [PATH] [OPTION]...
//   datachanger --help | -h        (on Windows also /?)
//   datachanger --version | -v
//
// Any other word that starts with "-" is an option the program does not have; a word after
// "--" is a path whatever it starts with. The words are paths as the system handed them over
// (bytes on Linux, UTF-16 on Windows), never converted.

enum class CommandLineRequest { Run, ShowHelp, ShowVersion };

// An option of the window's toolkit, which the toolkit takes out of the words itself (Qt's
// -platform, -display, -style ...): its name without the "-", and whether a value follows it.
// The toolkit takes it with one "-" or two, and one with a value also as "-name=value".
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};

// What the words ask for.
struct CommandLine {
    // The help or the version where an option names it (before "--", and not as the value of
    // another option: "rescale --output -v" writes to a file named "-v"), whatever else the
    // words say; otherwise a run.
    CommandLineRequest request = CommandLineRequest::Run;
    // For a run whose first word is a command: the scripted run, options and paths.
    std::optional<ScriptedRun> scriptedRun;
    // For the window's run: the paths, without the "--" that may stand before them and without
    // the toolkit's options (and their values).
    std::vector<std::filesystem::path> paths;
};

// The words read. Throws StartupError (data_folder.h) for words a run cannot take, naming what
// it cannot: an option that neither the command nor the toolkit has, an option without its
// value, a value the scripted run refuses (scripted_run.h).
CommandLine commandLineOf(std::span<const std::filesystem::path> words,
                          std::span<const ToolkitOption> toolkitOptions = {});

// Whether the words start with a command, as a scripted run's do.
bool namesCommand(std::span<const std::filesystem::path> words);

// What --help and --version show, as lines ending in "\n" (UTF-8).
std::string helpText();
std::string versionText();
