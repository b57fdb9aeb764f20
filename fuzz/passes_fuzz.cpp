// Load, Calculate and Convert/Save on any source file: no crash and no error but the format's
// own; the working copy is the source without empty and comment lines; the shares add up to
// 10000 give or take their rounding; a Convert/Save with every share left as it was writes the
// working copy with each count of a block without marker line in plain decimal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "no_flush_to_disk.h"
#include "processing/errors.h"
#include "processing/files/system_calls.h"
#include "processing/party_lines.h"
#include "processing/passes.h"
#include "processing/text/integer_text.h"
#include "reference_format.h"
#include "scratch_file.h"

namespace {

// Checks the gauge's values and ignores everything else a pass does to the window.
class GaugeCheckingWindow final : public processing::WindowOperations {
  public:
    void clearLog() override {}
    void appendLog(std::string_view /*line*/) override {}
    void showGauge() override {}
    void hideGauge() override {}
    void setGaugeProgress(int percent) override {
        if (percent < 0 || percent > 100) {
            std::abort();
        }
    }
    void showMessage(std::string_view /*text*/) override {}
    void stayResponsive() override {}
};

// new.txt as Convert/Save writes it when every ratio is 1.
std::string unchangedCounts(const std::string& workingCopy) {
    std::vector<std::string> lines = reference::lines(workingCopy);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (processing::findParty(lines[i]) && i + 1 < lines.size()) {
            ++i;
            if (lines[i].empty() || lines[i][0] != '/') {
                lines[i] = processing::decimalText(*processing::parseInteger(lines[i]));
            }
        }
    }
    return reference::joined(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    static fuzzing::NoFlushToDisk calls;
    static const processing::ScopedSystemCalls installed(calls);
    const auto& folder = fuzzing::scratchFolder();
    fuzzing::writeFile(folder / "backup" / "ridings_data.vtq", source);
    GaugeCheckingWindow window;

    processing::compactSource(window, folder);
    const std::string workingCopy = fuzzing::readFile(folder / "new.txt");
    if (workingCopy != reference::compacted(source)) {
        std::abort();
    }

    processing::PartyShares shares{};
    try {
        shares = processing::tallyShares(window, folder);
    } catch (const processing::EConvertError&) {
        return 0;
    } catch (const processing::EInvalidOp&) {
        return 0;
    }
    std::int64_t total = 0;
    for (const std::int32_t share : shares) {
        total += share;
    }
    if (total < 10000 - 7 || total > 10000 + 7) {
        std::abort();
    }

    processing::rescaleCounts(window, folder, processing::givenShares(shares, shares), ".");
    if (fuzzing::readFile(folder / "ridings_data.vtq") != unchangedCounts(workingCopy)) {
        std::abort();
    }
    return 0;
}
