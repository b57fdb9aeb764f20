#pragma once

#include <filesystem>
#include <string_view>

#include "processing/window_operations.h"

namespace processing {

// The three passes, one per button. Each reads and writes the fixed files in `folder` (the
// program's working directory) and throws the error that stops it; every file it opened is
// closed, and every file it writes is either complete or left as it was.

// Load: copies backup/ridings_data.vtq to new.txt without its empty and comment lines.
void compactSource(WindowOperations& window, const std::filesystem::path& folder);

// Calculate: sums every party's votes in new.txt and writes the shares per 10,000 into both
// share columns.
void tallyShares(WindowOperations& window, const std::filesystem::path& folder);

// Convert/Save: writes ridings_data.vtq, new.txt with every party's counts multiplied by the
// ratio of its new share to its old share.
void rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                   std::string_view decimalSeparator);

}  // namespace processing
