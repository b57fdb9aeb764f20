#include <array>
#include <cstdint>
#include <string>

#include "processing/data_format.h"
#include "processing/errors.h"
#include "processing/integer_text.h"
#include "processing/line_reader.h"
#include "processing/passes.h"
#include "processing/roster.h"
#include "processing/rounding.h"

namespace processing {

namespace {

using PartySums = std::array<std::int64_t, kPartyCount>;

// Adds up the positive count of every party block. A block is a party-name line, an optional
// marker line and the vote line.
PartySums sumPartyVotes(LineReader& workingCopy) {
    PartySums sums{};
    while (!workingCopy.atEnd()) {
        const auto party = findParty(workingCopy.readLine());
        if (!party) {
            continue;
        }
        std::string_view voteLine = workingCopy.readLine();
        if (isMarkerLine(voteLine)) {
            voteLine = workingCopy.readLine();
        }
        const std::int32_t count = voteCount(voteLine);
        if (count > 0 && __builtin_add_overflow(sums[*party], count, &sums[*party])) {
            throw EOverflow();
        }
    }
    return sums;
}

}  // namespace

void tallyShares(WindowOperations& window, const std::filesystem::path& folder) {
    LineReader workingCopy(workingCopyFile(folder));
    window.appendLog("Calculating party totals...");
    const PartySums sums = sumPartyVotes(workingCopy);
    workingCopy.close();
    window.appendLog("Done.");

    window.appendLog("Calculating votes per 10,000...");
    std::int64_t grandTotal = 0;
    for (const std::int64_t sum : sums) {
        if (__builtin_add_overflow(grandTotal, sum, &grandTotal)) {
            throw EOverflow();
        }
    }
    if (grandTotal == 0) {
        throw EInvalidOp();  // 0 / 0: no party block holds a positive count
    }
    std::array<std::string, kPartyCount> shares;
    for (int party = 0; party < kPartyCount; ++party) {
        const auto share = roundedQuotient(static_cast<std::uint64_t>(sums[party]), 10000,
                                           static_cast<std::uint64_t>(grandTotal));
        shares[party] = decimalText(static_cast<std::int64_t>(share));
    }
    for (const ShareColumn column : {ShareColumn::Old, ShareColumn::New}) {
        for (int party = 0; party < kPartyCount; ++party) {
            window.setShareText(column, party, shares[party]);
        }
    }
    window.appendLog("Done.");
    window.enableButton(Button::ConvertSave);
}

}  // namespace processing
