#include <algorithm>
#include <cstdint>

#include "processing/data_format.h"
#include "processing/line_reader.h"
#include "processing/line_writer.h"
#include "processing/passes.h"
#include "processing/rounding.h"

namespace processing {

void compactSource(WindowOperations& window, const std::filesystem::path& folder) {
    window.clearLog();
    LineReader source(sourceDataFile(folder));
    window.appendLog("Reading ridings_data.vtq...");
    std::uint64_t lineCount = 0;
    while (!source.atEnd()) {
        source.readLine();
        ++lineCount;
    }
    window.appendLog("Done.");

    window.appendLog("Compressing data and copying to new.txt...");
    source.rewind();
    window.showGauge();
    LineWriter workingCopy(workingCopyFile(folder));
    std::uint64_t linesDone = 0;
    int shownPercent = -1;
    while (!source.atEnd()) {
        const std::string_view line = source.readLine();
        if (!line.empty() && !isCommentLine(line)) {
            workingCopy.writeLine(line);
        }
        ++linesDone;
        // A source that grew since it was counted must not push the gauge past 100.
        const auto percent =
            static_cast<int>(roundedQuotient(linesDone, 100, std::max(lineCount, linesDone)));
        if (percent != shownPercent) {
            window.setGaugeProgress(percent);
            shownPercent = percent;
        }
    }
    source.close();
    workingCopy.commit();
    window.hideGauge();
    window.appendLog("Done.");
    window.showMessage("File Loaded");
    window.enableButton(Button::Calculate);
}

}  // namespace processing
