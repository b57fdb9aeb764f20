#include <algorithm>
#include <cstdint>

#include "processing/data_files.h"
#include "processing/numbers/rounding.h"
#include "processing/passes.h"
#include "processing/text/line_copier.h"
#include "processing/text/line_kinds.h"
#include "processing/text/line_reader.h"
#include "processing/text/line_writer.h"
#include "processing/text/plain_lines.h"
#include "processing/text/translation.h"

namespace processing {

namespace {

// Moves the gauge to linesDone × 100 / lineCount, rounded half to even, setting it only when the
// value changes and working out the value only where it can have changed.
class GaugeSteps {
  public:
    GaugeSteps(WindowOperations& window, std::uint64_t lineCount)
        : window_(window), lineCount_(lineCount) {}

    // The same for a run of lines, setting every value lineDone() would have set on the way.
    void linesDone(std::uint64_t linesDone) {
        while (nextCheck_ <= linesDone) {
            lineDone(nextCheck_);
        }
    }

    void lineDone(std::uint64_t linesDone) {
        if (linesDone < nextCheck_) {
            return;
        }
        // A source that grew since it was counted must not push the gauge past 100.
        const auto percent =
            static_cast<int>(roundedQuotient(linesDone, 100, std::max(lineCount_, linesDone)));
        if (percent != shown_) {
            window_.setGaugeProgress(percent);
            shown_ = percent;
        }
        // The value cannot move before linesDone reaches (percent + 1/2) × lineCount / 100.
        const std::uint64_t halfwayToNext =
            roundedQuotient(2 * static_cast<std::uint64_t>(percent) + 1, lineCount_, 200);
        nextCheck_ = std::max(linesDone + 1, halfwayToNext > 0 ? halfwayToNext - 1 : 0);
    }

  private:
    WindowOperations& window_;
    std::uint64_t lineCount_;
    std::uint64_t nextCheck_ = 1;  // the first line is line 1
    int shown_ = -1;
};

}  // namespace

void compactSource(WindowOperations& window, const std::filesystem::path& folder) {
    window.clearLog();
    LineReader source(sourceDataFile(folder));
    source.onEachBlock([&window] { window.stayResponsive(); });
    // TRANSLATORS: log lines say what a pass does; the file names stay as they are.
    window.appendLog(translated("Reading ridings_data.vtq..."));
    const std::uint64_t lineCount = source.skipAndCountLines();
    window.appendLog(translated("log", "Done."));

    window.appendLog(translated("Compressing data and copying to new.txt..."));
    source.rewind();
    window.showGauge();
    LineWriter workingCopy(workingCopyFile(folder));
    LineCopier copier(source, workingCopy);
    GaugeSteps gauge(window, lineCount);
    std::uint64_t linesDone = 0;
    while (!copier.atEnd()) {
        // Most lines are plain, kept as they are: take all that follow at once.
        const std::string_view buffered = source.bufferedBytes();
        if (const LineRun run = plainLines(buffered.data(), buffered.size()); run.bytes > 0) {
            copier.keepLines(buffered.substr(0, run.bytes));
            source.skipBuffered(run.bytes);
            linesDone += run.lines;
            gauge.linesDone(linesDone);
            continue;
        }
        // Then one line that is not: empty, a comment, one that begins with "/", one that ends
        // otherwise than with CR LF, or one that runs on past the buffer.
        const std::string_view line = copier.readLine();
        if (!line.empty() && !isCommentLine(line)) {
            copier.keep(line);
        }
        gauge.lineDone(++linesDone);
    }
    copier.finish();
    source.close();
    workingCopy.commit();
    window.hideGauge();
    window.appendLog(translated("log", "Done."));
    window.showMessage(translated("File Loaded"));
}

}  // namespace processing
