#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

// The program's one optional argument, the data to work on:
//
//   datachanger [PATH]
//
// PATH is a data folder (the folder that holds backup/), its backup folder, or a .vtq data file
// in either. The program makes that data folder its working folder before its window shows;
// without an argument it works in the folder it was started in.

// A command line the program cannot work with. what() is the message for a terminal, after the
// program's name ("datachanger: cannot open ..."); boxText() the same as a whole sentence, for
// the window's box where it has one of its own ("Data Changer cannot open ..."). UTF-8; a Linux
// path is shown with the bytes it was given.
class StartupError : public std::runtime_error {
  public:
    explicit StartupError(const std::string& message, std::string boxText = {})
        : std::runtime_error(message), boxText_(std::move(boxText)) {}
    const char* boxText() const noexcept { return boxText_.empty() ? what() : boxText_.c_str(); }

  private:
    std::string boxText_;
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
