#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "processing/data_files.h"
#include "processing/errors.h"
#include "processing/numbers/general_float.h"
#include "processing/numbers/ratio.h"
#include "processing/numbers/rounding.h"
#include "processing/party_lines.h"
#include "processing/passes.h"
#include "processing/text/integer_text.h"
#include "processing/text/line_copier.h"
#include "processing/text/line_ends.h"
#include "processing/text/line_kinds.h"
#include "processing/text/line_reader.h"
#include "processing/text/line_writer.h"
#include "processing/text/translation.h"

namespace processing {

namespace {

using PartyRatios = std::array<double, kPartyCount>;

PartyRatios partyRatios(const PartyShares& current, const PartyShares& wanted) {
    PartyRatios ratios{};
    for (int party = 0; party < kPartyCount; ++party) {
        ratios[party] = partyRatio(current[party], wanted[party]);
    }
    return ratios;
}

DecimalText rescaledCountText(std::int32_t count, double ratio, std::uint64_t lineNumber) {
    const std::int64_t rescaled = rescaleCount(count, ratio);
    if (rescaled < std::numeric_limits<std::int32_t>::min() ||
        rescaled > std::numeric_limits<std::int32_t>::max()) {
        throw EDataError(
            filled(translated("The count {1} on line {2} of new.txt rescales to {3}, "
                              "outside the range of a vote count; nothing was "
                              "written"),
                   {decimalText(count), decimalText(static_cast<std::int64_t>(lineNumber)),
                    decimalText(rescaled)}));
    }
    return DecimalText(rescaled);
}

// What Convert/Save writes for the vote line of a party block, the one rule of both paths below:
// `keep()` where it stays as it is (a marker line, after which the block's count is read as an
// ordinary line and kept; a count whose ratio is 1, written as decimalText() writes it), else
// `replace(text)` with the rescaled count's text.
template <typename Keep, typename Replace>
void rescaleVoteLine(std::string_view voteLine, double ratio, std::uint64_t lineNumber, Keep&& keep,
                     Replace&& replace) {
    if (isMarkerLine(voteLine)) {
        keep();
        return;
    }
    const VoteCount count = bufferedVoteCount(voteLine);
    if (ratio == 1.0 && count.canonical) {
        keep();
        return;
    }
    replace(rescaledCountText(count.value, ratio, lineNumber).view());
}

// The end of the line whose CR is at `cr`, just after its LF, when the line is whole in the
// buffered bytes and ends with CR LF; else kNone.
std::size_t crLfLineEnd(std::string_view bytes, std::size_t cr) {
    return cr != CarriageReturnWalk::kNone && cr + 1 < bytes.size() && bytes[cr + 1] == '\n'
               ? cr + 2
               : CarriageReturnWalk::kNone;
}

// Rescales straight from the reader's buffered bytes as many lines and whole party blocks as
// end with CR LF there, and returns how many bytes it took, up to a line start. The bytes of
// lines that stay as they were go to the copier as runs; a vote line whose text changes goes as
// its new text. Whatever it leaves (a line ending otherwise, one that runs past the buffer)
// is for the caller to read line by line.
std::size_t rescaleBuffered(std::string_view bytes, const PartyRatios& ratios, LineCopier& copier,
                            std::uint64_t& lineNumber) {
    CarriageReturnWalk carriageReturns(bytes.data(), bytes.size());
    std::size_t start = 0;      // of the next line
    std::size_t unwritten = 0;  // the start of the bytes taken but not given to the copier yet
    for (;;) {
        const std::size_t lineEnd = crLfLineEnd(bytes, carriageReturns.next());
        if (lineEnd == CarriageReturnWalk::kNone) {
            break;
        }
        const auto party = findParty(bytes.substr(start, lineEnd - 2 - start));
        if (!party) {
            ++lineNumber;
            start = lineEnd;
            continue;
        }
        const std::size_t voteEnd = crLfLineEnd(bytes, carriageReturns.next());
        if (voteEnd == CarriageReturnWalk::kNone) {
            break;  // the caller reads the whole block
        }
        const std::string_view voteLine = bytes.substr(lineEnd, voteEnd - 2 - lineEnd);
        lineNumber += 2;
        rescaleVoteLine(
            voteLine, ratios[*party], lineNumber, [] {},
            [&](std::string_view text) {
                copier.keepLines(bytes.substr(unwritten, lineEnd - unwritten));
                copier.replace(text);
                unwritten = voteEnd;
            });
        start = voteEnd;
    }
    copier.keepLines(bytes.substr(unwritten, start - unwritten));
    return start;
}

}  // namespace

void rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                   const std::function<ShareColumns()>& readShares,
                   std::string_view decimalSeparator,
                   const std::optional<std::filesystem::path>& target) {
    window.appendLog(translated("Calculating ratios..."));
    const ShareColumns shares = readShares();
    const PartyRatios ratios = partyRatios(shares.current, shares.wanted);
    for (int party = 0; party < kPartyCount; ++party) {
        window.appendLog(
            filled(translated("Ratio {1}: {2}"),
                   {decimalText(party), generalFloatText(ratios[party], decimalSeparator)}));
    }
    window.appendLog(translated("log", "Done."));

    window.appendLog(translated("Creating new ridings_data.vtq..."));
    LineReader workingCopy(workingCopyFile(folder));
    workingCopy.onEachBlock([&window] { window.stayResponsive(); });
    LineWriter output(target.value_or(newDataFile(folder)));
    LineCopier copier(workingCopy, output);
    std::uint64_t lineNumber = 0;
    while (!copier.atEnd()) {
        if (const std::size_t taken =
                rescaleBuffered(workingCopy.bufferedBytes(), ratios, copier, lineNumber);
            taken > 0) {
            workingCopy.skipBuffered(taken);
            continue;
        }
        const std::string_view line = copier.readLine();
        ++lineNumber;
        copier.keep(line);
        const auto party = findParty(line);
        if (!party) {
            continue;
        }
        const std::string_view voteLine = copier.readLine();
        ++lineNumber;
        rescaleVoteLine(
            voteLine, ratios[*party], lineNumber, [&] { copier.keep(voteLine); },
            [&](std::string_view text) { copier.replace(text); });
    }
    copier.finish();
    workingCopy.close();
    output.commit();
    window.appendLog(translated("log", "Done."));
    window.showMessage(translated("box", "Done."));
}

}  // namespace processing
