#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "processing/roster.h"
#include "processing/window_operations.h"

namespace processing {

// One share per party, in votes per 10,000, by roster position.
using PartyShares = std::array<std::int32_t, kPartyCount>;

// The three passes, one per button. Each reads and writes the fixed files in `folder` (the
// program's working directory) and throws the error that stops it; every file it opened is
// closed, and every file it writes is either complete or left as it was.

// Load: copies backup/ridings_data.vtq to new.txt without its empty and comment lines.
void compactSource(WindowOperations& window, const std::filesystem::path& folder);

// Calculate: sums every party's votes in new.txt and returns each party's share per 10,000.
PartyShares tallyShares(WindowOperations& window, const std::filesystem::path& folder);

// Convert/Save, in two steps around the reading of the two share columns, which the caller
// makes in between (a share it cannot read ends the pass there, with no file touched):
//  - startRescale logs that the ratios are being calculated;
//  - rescaleCounts logs each party's ratio of its wanted share to its current one, and writes
//    ridings_data.vtq: new.txt with every party's counts multiplied by its ratio.
void startRescale(WindowOperations& window);
void rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                   const PartyShares& current, const PartyShares& wanted,
                   std::string_view decimalSeparator);

}  // namespace processing
