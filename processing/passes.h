#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

// Each party's current and wanted share, as Convert/Save reads them.
struct ShareColumns {
    PartyShares current{};
    PartyShares wanted{};
};

// Convert/Save: logs that the ratios are being calculated, then reads the shares (the window's
// two columns; a share that cannot be read throws and ends the pass there, with no file
// touched), logs each party's ratio of its wanted share to its current one, and writes
// `target` (ridings_data.vtq in `folder` unless told): new.txt with every party's counts
// multiplied by its ratio. The ratios are logged with `decimalSeparator`.
void rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                   const std::function<ShareColumns()>& readShares,
                   std::string_view decimalSeparator,
                   const std::optional<std::filesystem::path>& target = std::nullopt);

// The shares, as given: for a caller that has them before the pass.
inline std::function<ShareColumns()> givenShares(const PartyShares& current,
                                                 const PartyShares& wanted) {
    return [current, wanted] { return ShareColumns{current, wanted}; };
}

}  // namespace processing
