#pragma once

#include <filesystem>
#include <span>
#include <string>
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

// What the words ask for: the help or the version if one of them (before "--") names it, in
// which case nothing else is looked at; otherwise a run.
CommandLineRequest requestOf(std::span<const std::filesystem::path> words);

// The paths the words name for a run, without the "--" that may stand before them. Throws
// StartupError (data_folder.h) for an option the program does not have, naming it.
std::vector<std::filesystem::path> pathsOf(std::span<const std::filesystem::path> words);

// What --help and --version show, as lines ending in "\n" (UTF-8).
std::string helpText();
std::string versionText();
