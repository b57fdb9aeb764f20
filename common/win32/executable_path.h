#pragma once

#include <filesystem>

// The full path of the running program's file, however long.
std::filesystem::path executablePath();
