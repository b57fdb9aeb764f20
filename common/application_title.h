#pragma once

#include <filesystem>
#include <string>

// The caption of the boxes: the executable's file name without folder and extension, its first
// character as it is and every later one in lower case ("C:\Tools\DataChanger.exe" gives
// "Datachanger"). UTF-8; letters outside ASCII and Latin-1 keep their case.
std::string applicationTitle(const std::filesystem::path& executable);
