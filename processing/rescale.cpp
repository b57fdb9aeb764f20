#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "processing/data_format.h"
#include "processing/errors.h"
#include "processing/general_float.h"
#include "processing/integer_text.h"
#include "processing/line_copier.h"
#include "processing/line_reader.h"
#include "processing/line_writer.h"
#include "processing/passes.h"
#include "processing/ratio.h"
#include "processing/roster.h"
#include "processing/rounding.h"

namespace processing {

namespace {

using PartyRatios = std::array<double, kPartyCount>;

PartyRatios readRatios(WindowOperations& window) {
    PartyRatios ratios{};
    for (int party = 0; party < kPartyCount; ++party) {
        const std::int32_t oldShare = shareValue(window.shareText(ShareColumn::Old, party));
        const std::int32_t newShare = shareValue(window.shareText(ShareColumn::New, party));
        ratios[party] = partyRatio(oldShare, newShare);
    }
    return ratios;
}

DecimalText rescaledCountText(std::int32_t count, double ratio, std::uint64_t lineNumber) {
    const std::int64_t rescaled = rescaleCount(count, ratio);
    if (rescaled < std::numeric_limits<std::int32_t>::min() ||
        rescaled > std::numeric_limits<std::int32_t>::max()) {
        throw EDataError("The count " + decimalText(count) + " on line " +
                         decimalText(static_cast<std::int64_t>(lineNumber)) +
                         " of new.txt rescales to " + decimalText(rescaled) +
                         ", outside the range of a vote count; nothing was written");
    }
    return DecimalText(rescaled);
}

}  // namespace

void rescaleCounts(WindowOperations& window, const std::filesystem::path& folder,
                   std::string_view decimalSeparator) {
    window.appendLog("Calculating ratios...");
    const PartyRatios ratios = readRatios(window);
    for (int party = 0; party < kPartyCount; ++party) {
        window.appendLog("Ratio " + decimalText(party) + ": " +
                         generalFloatText(ratios[party], decimalSeparator));
    }
    window.appendLog("Done.");

    window.appendLog("Creating new ridings_data.vtq...");
    LineReader workingCopy(workingCopyFile(folder));
    LineWriter output(newDataFile(folder));
    LineCopier copier(workingCopy, output);
    std::uint64_t lineNumber = 0;
    while (!copier.atEnd()) {
        const std::string_view line = copier.readLine();
        ++lineNumber;
        copier.keep(line);
        const auto party = findParty(line);
        if (!party) {
            continue;
        }
        const std::string_view voteLine = copier.readLine();
        ++lineNumber;
        if (isMarkerLine(voteLine)) {
            // The count after a marker line is read as an ordinary line and kept as it is.
            copier.keep(voteLine);
            continue;
        }
        const std::int32_t count = voteCount(voteLine);
        const double ratio = ratios[*party];
        if (ratio == 1.0 && isCanonicalDecimal(voteLine)) {
            copier.keep(voteLine);  // the count and its text stay as they are
        } else {
            copier.replace(rescaledCountText(count, ratio, lineNumber).view());
        }
    }
    copier.finish();
    workingCopy.close();
    output.commit();
    window.appendLog("Done.");
    window.showMessage("Done.");
}

}  // namespace processing
