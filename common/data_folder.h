#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

// The program's one optional argument, the data to work on:
//
//   datachanger [PATH]
//
// PATH is a data folder (the folder that holds backup/), its backup folder, or a .vtq data file
// in either. The program makes that data folder its working folder before its window shows;
// without an argument it works in the folder it was started in.

// A command line the program cannot work with. what() is the message for the user (UTF-8; a
// Linux path is shown with the bytes it was given).
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A path as the user gave it, in quotes, for a message (UTF-8; a Linux path's bytes as they are).
std::string quotedPath(const std::filesystem::path& path);

// The data folder the arguments name, with links resolved; none without an argument. Throws
// StartupError for a path that does not exist or cannot be read, a file that is not a .vtq,
// and more than one argument.
std::optional<std::filesystem::path> dataFolderOf(std::span<const std::filesystem::path> arguments);

// Makes the data folder the arguments name the working folder; does nothing without an
// argument. Throws StartupError as dataFolderOf() does, and when the folder cannot be entered.
void enterDataFolder(std::span<const std::filesystem::path> arguments);
