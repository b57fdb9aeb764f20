#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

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

PartyRatios partyRatios(const PartyShares& current, const PartyShares& wanted) {
    PartyRatios ratios{};
    for (int party = 0; party < kPartyCount; ++party) {
        ratios[party] = partyRatio(current[party], wanted[party]);
    }
    return ratios;
}

std::int64_t rescaledCount(std::int32_t count, double ratio, std::uint64_t lineNumber) {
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
    return rescaled;
}

// The sums of what Convert/Save writes, added up line by line as the tally adds up a file.
class WrittenSums {
  public:
    explicit WrittenSums(RescaleResult& result) : result_(result) {}

    // A line that is no party block's vote line: after a kept marker line, that block's count.
    void line(std::string_view text) {
        if (marked_ == kNoParty) {
            return;
        }
        try {
            add(std::exchange(marked_, kNoParty), bufferedVoteCount(text).value);
        } catch (const EConvertError&) {
            // The tally would stop there: the sums no longer say anything of it.
        }
    }
    // A party block's vote line: the count written, or none after a marker line.
    void block(int party, std::optional<std::int64_t> written) {
        if (written) {
            add(party, *written);
        } else {
            marked_ = party;
            ++result_.markedBlocks;
        }
    }

  private:
    void add(int party, std::int64_t count) {
        result_.writtenSums[party] += std::max<std::int64_t>(count, 0);
    }

    static constexpr int kNoParty = -1;

    RescaleResult& result_;
    int marked_ = kNoParty;  // the party of a block whose marker line was the last line
};

// What Convert/Save writes for the vote line of a party block, the one rule of both paths below:
// `keep()` where it stays as it is (a marker line, after which the block's count is read as an
// ordinary line and kept; a count whose ratio is 1, written as decimalText() writes it), else
// `replace(text)` with the rescaled count's text. Returns the count written, or none for a
// marker line.
template <typename Keep, typename Replace>
std::optional<std::int64_t> rescaleVoteLine(std::string_view voteLine, double ratio,
                                            std::uint64_t lineNumber, Keep&& keep,
                                            Replace&& replace) {
    if (isMarkerLine(voteLine)) {
        keep();
        return std::nullopt;
    }
    const VoteCount count = bufferedVoteCount(voteLine);
    if (ratio == 1.0 && count.canonical) {
        keep();
        return count.value;
    }
    const std::int64_t rescaled = rescaledCount(count.value, ratio, lineNumber);
    replace(DecimalText(rescaled).view());
    return rescaled;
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
                            std::uint64_t& lineNumber, WrittenSums& written) {
    CarriageReturnWalk carriageReturns(bytes.data(), bytes.size());
    std::size_t start = 0;      // of the next line
    std::size_t unwritten = 0;  // the start of the bytes taken but not given to the copier yet
    for (;;) {
        const std::size_t lineEnd = crLfLineEnd(bytes, carriageReturns.next());
        if (lineEnd == CarriageReturnWalk::kNone) {
            break;
        }
        const std::string_view line = bytes.substr(start, lineEnd - 2 - start);
        const auto party = findParty(line);
        if (!party) {
            written.line(line);
            ++lineNumber;
            start = lineEnd;
            continue;
        }
        const std::size_t voteEnd = crLfLineEnd(bytes, carriageReturns.next());
        if (voteEnd == CarriageReturnWalk::kNone) {
            break;  // the caller reads the whole block
        }
        written.line(line);
        const std::string_view voteLine = bytes.substr(lineEnd, voteEnd - 2 - lineEnd);
        lineNumber += 2;
        written.block(*party,
                      rescaleVoteLine(
                          voteLine, ratios[*party], lineNumber, [] {},
                          [&](std::string_view text) {
                              copier.keepLines(bytes.substr(unwritten, lineEnd - unwritten));
                              copier.replace(text);
                              unwritten = voteEnd;
                          }));
        start = voteEnd;
    }
    copier.keepLines(bytes.substr(unwritten, start - unwritten));
    return start;
}

}  // namespace

RescaleResult rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                            const std::function<ShareColumns()>& readShares,
                            std::string_view decimalSeparator,
                            const std::optional<std::filesystem::path>& target) {
    window.appendLog(translated("Calculating ratios..."));
    const ShareColumns shares = readShares();
    RescaleResult result;
    result.ratios = partyRatios(shares.current, shares.wanted);
    const PartyRatios& ratios = result.ratios;
    WrittenSums written(result);
    for (int party = 0; party < kPartyCount; ++party) {
        window.appendLog(
            // TRANSLATORS: a log line; {1} is the party's number, 0 to 12, {2} its ratio.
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
                rescaleBuffered(workingCopy.bufferedBytes(), ratios, copier, lineNumber, written);
            taken > 0) {
            workingCopy.skipBuffered(taken);
            continue;
        }
        const std::string_view line = copier.readLine();
        ++lineNumber;
        copier.keep(line);
        written.line(line);
        const auto party = findParty(line);
        if (!party) {
            continue;
        }
        const std::string_view voteLine = copier.readLine();
        ++lineNumber;
        written.block(*party,
                      rescaleVoteLine(
                          voteLine, ratios[*party], lineNumber, [&] { copier.keep(voteLine); },
                          [&](std::string_view text) { copier.replace(text); }));
    }
    copier.finish();
    workingCopy.close();
    output.commit();
    window.appendLog(translated("log", "Done."));
    window.showMessage(translated("box", "Done."));
    return result;
}

}  // namespace processing
