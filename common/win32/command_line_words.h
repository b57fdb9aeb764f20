#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// The running program's arguments as Windows hands them over, in UTF-16: the folder or file
// dropped onto the program or a shortcut to it, the file opened with it, or the words typed
// after its name in a console. The program's own name is not among them.
std::vector<std::filesystem::path> commandLineArguments();

// What follows the program's name in a command line, exactly as it was typed: the name is read
// as Windows reads it, up to its closing quote when it starts with one and up to the first space
// or tab otherwise, with no escapes. Empty when nothing follows; otherwise it starts with the
// space or tab that ends the name (one is supplied when the closing quote has none after it).
std::wstring argumentsAfterProgramName(std::wstring_view commandLine);
