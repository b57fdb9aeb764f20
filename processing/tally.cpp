#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "processing/data_files.h"
#include "processing/errors.h"
#include "processing/files/io_block.h"
#include "processing/numbers/rounding.h"
#include "processing/party_lines.h"
#include "processing/passes.h"
#include "processing/text/integer_text.h"
#include "processing/text/line_kinds.h"
#include "processing/text/line_reader.h"
#include "processing/text/translation.h"

namespace processing {

namespace {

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
        // Counts of 0 or less add nothing; adding 0 spares a branch the processor cannot guess.
        const std::int32_t positive = std::max(bufferedVoteCount(voteLine).value, 0);
        if (__builtin_add_overflow(sums[*party], positive, &sums[*party])) {
            throw EOverflow();
        }
    }
    return sums;
}

PartySums added(const PartySums& first, const PartySums& second) {
    PartySums sums{};
    for (int party = 0; party < kPartyCount; ++party) {
        if (__builtin_add_overflow(first[party], second[party], &sums[party])) {
            throw EOverflow();
        }
    }
    return sums;
}

// Below this size a second thread costs more than it saves.
constexpr std::uint64_t kSplitFrom = 2 * kIoBlockSize;
// How far past the middle to look for a place to split before giving up.
constexpr int kSplitSearchLines = 10000;

// A line start at or after `middle` where reading may begin afresh: neither of the two lines
// before it names a party, so it cannot be the marker or vote line of a block. Leaves `reader`
// there. None when the data ends first (a Ctrl-Z there included) or no such place comes soon.
std::optional<std::uint64_t> findSplit(LineReader& reader, std::uint64_t middle) {
    reader.startAt(middle);
    reader.readLine();               // the rest of the line the middle falls in
    bool previousNamesParty = true;  // not known: take the worse case
    for (int line = 0; line < kSplitSearchLines && !reader.atEnd(); ++line) {
        const bool namesParty = findParty(reader.readLine()).has_value();
        if (!namesParty && !previousNamesParty) {
            return reader.position();
        }
        previousNamesParty = namesParty;
    }
    return std::nullopt;
}

// The party sums of the whole working copy, which `first` has open. A large file is summed in two
// halves at once, one on a thread of its own; the result, and the error when the file holds one,
// are those of one reading from start to end: the first half's error comes first, and a Ctrl-Z in
// the first half ends the data, so that nothing of the second half counts.
PartySums sumWorkingCopy(LineReader& first, const std::filesystem::path& file) {
    const std::uint64_t size = first.fileSize();
    if (size >= kSplitFrom) {
        LineReader second(file);
        if (const auto split = findSplit(second, size / 2)) {
            first.stopAt(*split);
            PartySums secondSums{};
            std::exception_ptr secondError;
            std::thread helper([&] {
                try {
                    secondSums = sumPartyVotes(second);
                } catch (...) {
                    secondError = std::current_exception();
                }
            });
            PartySums firstSums{};
            try {
                firstSums = sumPartyVotes(first);
            } catch (...) {
                helper.join();
                throw;
            }
            helper.join();
            first.close();
            second.close();
            if (first.endedAtEndOfDataMark()) {
                return firstSums;
            }
            if (secondError) {
                std::rethrow_exception(secondError);
            }
            return added(firstSums, secondSums);
        }
        second.close();
    }
    const PartySums sums = sumPartyVotes(first);
    first.close();
    return sums;
}

}  // namespace

PartyShares tallyShares(WindowOperations& window, const std::filesystem::path& folder) {
    const std::filesystem::path file = workingCopyFile(folder);
    LineReader workingCopy(file);
    workingCopy.onEachBlock([&window] { window.stayResponsive(); });  // the window's own half
    window.appendLog(translated("Calculating party totals..."));
    const PartySums sums = sumWorkingCopy(workingCopy, file);
    window.appendLog(translated("log", "Done."));

    window.appendLog(translated("Calculating votes per 10,000..."));
    const PartyShares shares = sharesOfSums(sums);
    window.appendLog(translated("log", "Done."));
    return shares;
}

PartyShares sharesOfSums(const PartySums& sums) {
    std::int64_t grandTotal = 0;
    for (const std::int64_t sum : sums) {
        if (__builtin_add_overflow(grandTotal, sum, &grandTotal)) {
            throw EOverflow();
        }
    }
    if (grandTotal == 0) {
        throw EInvalidOp();  // 0 / 0: no party block holds a positive count
    }
    PartyShares shares{};
    for (int party = 0; party < kPartyCount; ++party) {
        // At most 10000: a party's sum is part of the grand total.
        shares[party] = static_cast<std::int32_t>(
            roundedQuotient(static_cast<std::uint64_t>(sums[party]), 10000,
                            static_cast<std::uint64_t>(grandTotal)));
    }
    return shares;
}

}  // namespace processing
