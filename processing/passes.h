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
// Each party's total of votes, as the tally adds them up.
using PartySums = std::array<std::int64_t, kPartyCount>;
using PartyRatios = std::array<double, kPartyCount>;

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

// The share per 10,000 of each party that the sums give, as Calculate shows them: each sum's
// part of their grand total, rounded half to even. Throws EInvalidOp where the grand total is 0.
PartyShares sharesOfSums(const PartySums& sums);

// What Convert/Save did: the ratio it used for each party, and the sums of the counts it wrote,
// added up as the tally adds up a file (a block's count after its marker line included, as it
// stands; counts below 0 adding nothing), so that the shares of the file it wrote are known
// without reading it again.
struct RescaleResult {
    PartyRatios ratios{};
    PartySums writtenSums{};
    int markedBlocks = 0;  // blocks whose count a marker line kept as it was
};

// Convert/Save: logs that the ratios are being calculated, then reads the shares (the window's
// two columns; a share that cannot be read throws and ends the pass there, with no file
// touched), logs each party's ratio of its wanted share to its current one, and writes
// `target` (ridings_data.vtq in `folder` unless told): new.txt with every party's counts
// multiplied by its ratio. The ratios are logged with `decimalSeparator`.
RescaleResult rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                            const std::function<ShareColumns()>& readShares,
                            std::string_view decimalSeparator,
                            const std::optional<std::filesystem::path>& target = std::nullopt);

// The shares, as given: for a caller that has them before the pass.
inline std::function<ShareColumns()> givenShares(const PartyShares& current,
                                                 const PartyShares& wanted) {
    return [current, wanted] { return ShareColumns{current, wanted}; };
}

}  // namespace processing
