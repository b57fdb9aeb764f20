#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "processing/roster.h"

// A series of what-ifs for "datachanger rescale --scenarios FILE": a CSV file (RFC 4180, as a
// spreadsheet saves it) whose header names an "output" column and any parties (by field name or
// caption, each once), and whose every further row is one scenario:
//
//   output,Lib,Con
//   lib-3000.vtq,3000,
//   "lib 3100, con 2500.vtq",3100,2500
//
// A quoted cell may hold the separator, a doubled quote and line ends. Lines end in CR LF or LF;
// the text is in any encoding a spreadsheet saves (scenario_text.h). Cells are separated by
// commas, by semicolons as French Excel writes them, or by tabs (Excel's "Unicode Text", and the
// program's own output): whichever comes first in the header. Blank lines are skipped, but
// counted as rows, as a spreadsheet shows them.

struct Scenario {
    int row = 0;         // in the file, as a spreadsheet numbers them: the header is row 1
    std::string output;  // as the cell gives it (UTF-8)
    // The wanted share in the party's cell; none where the party has no column or its cell is
    // empty: it keeps its current share.
    std::array<std::optional<std::int32_t>, processing::kPartyCount> wanted;
};

// The scenarios of the file's bytes. Throws StartupError (data_folder.h), naming `file` and the
// row as GNU tools name a line ("forecasts.csv:3: ..."), and the column, for a header without
// "output" or with a column it does not know or has twice, a row with more or fewer cells than the
// header, an empty output, and a share that is no integer text.
std::vector<Scenario> scenariosOf(std::string_view bytes, std::string_view file);

// The file's bytes. Throws StartupError when it cannot be read.
std::string scenarioFileText(const std::filesystem::path& file);
