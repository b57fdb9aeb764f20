#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "standard_output.h"

// What Linux's programs answer without a window: --help, --version and the scripted runs, on
// standard output with its check at exit, and their refusals on standard error. Returns the exit
// status, or none where the words are the window's.
std::optional<int> answeredWithoutWindow(std::span<const std::filesystem::path> words,
                                         const std::string& title, StandardOutput& output);

// The caption of the boxes and the name before the program's messages: its file's name, which
// the window program shares with the command it is started by.
std::string programTitle(const char* argv0);
