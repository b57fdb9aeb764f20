// Runs one pass of the program on the data files in a folder, without a window, and prints how
// long the pass took and the process's peak memory:
//
//   bench_passes load|calculate|save FOLDER
//
// "save" first runs the tally (not timed) and then asks for a few shares other than the current
// ones, as an operator would.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "processing/passes.h"
#include "processing/roster.h"

namespace {

// Keeps the share fields and ignores everything else.
class QuietWindow final : public processing::WindowOperations {
  public:
    void clearLog() override {}
    void appendLog(std::string_view /*line*/) override {}
    void showGauge() override {}
    void hideGauge() override {}
    void setGaugeProgress(int /*percent*/) override {}
    void showMessage(std::string_view /*text*/) override {}
    void enableButton(processing::Button /*button*/) override {}
    std::string shareText(processing::ShareColumn column, int party) override {
        return shares(column)[party];
    }
    void setShareText(processing::ShareColumn column, int party, std::string_view text) override {
        shares(column)[party] = text;
    }

  private:
    using Column = std::array<std::string, processing::kPartyCount>;
    Column& shares(processing::ShareColumn column) {
        return column == processing::ShareColumn::Old ? old_ : new_;
    }
    Column old_;
    Column new_;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: bench_passes load|calculate|save FOLDER\n", stderr);
        return 2;
    }
    const std::string_view pass = argv[1];
    const std::filesystem::path folder = argv[2];
    QuietWindow window;
    try {
        if (pass == "save") {
            processing::tallyShares(window, folder);
            window.setShareText(processing::ShareColumn::New, 0, "4000");
            window.setShareText(processing::ShareColumn::New, 1, "2500");
        }
        const auto start = std::chrono::steady_clock::now();
        if (pass == "load") {
            processing::compactSource(window, folder);
        } else if (pass == "calculate") {
            processing::tallyShares(window, folder);
        } else if (pass == "save") {
            processing::rescaleCounts(window, folder, ".");
        } else {
            std::fputs("unknown pass\n", stderr);
            return 2;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
