// Runs one pass of the program on the data files in a folder, without a window, and prints how
// long the pass took and the process's peak memory in kilobytes:
//
//   bench_passes load|calculate|save FOLDER [NEW SHARE ...|FIELD=SHARE ...]
//   bench_passes shares FOLDER
//
// "save" first runs the tally (not timed) and then asks for wanted shares as an operator would:
// the thirteen given ones, or those given by field ("Lib=4000"), the others kept. "shares" runs
// the tally and prints the thirteen shares it shows instead of the time.
#ifdef _WIN32
#include <windows.h>

#include <psapi.h>  // after windows.h, which it needs
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

#include "processing/passes.h"
#include "processing/roster.h"
#include "processing/text/integer_text.h"
#include "share_words.h"

namespace {

long peakMemoryKilobytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto usage = [] {
        std::fputs(
            "usage: bench_passes load|calculate|save|shares FOLDER "
            "[NEW SHARE ...|FIELD=SHARE ...]\n",
            stderr);
        return 2;
    };
    if (argc < 3) {
        return usage();
    }
    const std::string_view pass = argv[1];
    const std::filesystem::path folder = argv[2];
    processing::NoWindow window;
    try {
        processing::PartyShares current{};
        processing::PartyShares wanted{};
        if (pass == "save") {
            current = wanted = processing::tallyShares(window, folder);
            if (argc == 3 + processing::kPartyCount &&
                std::string_view(argv[3]).find('=') == std::string_view::npos) {
                for (int party = 0; party < processing::kPartyCount; ++party) {
                    wanted[party] = processing::shareValue(argv[3 + party]);
                }
            } else if (const auto given = bench::withShareWords(current, argv + 3, argc - 3)) {
                wanted = *given;
            } else {
                return usage();
            }
        }
        const auto start = std::chrono::steady_clock::now();
        if (pass == "load") {
            processing::compactSource(window, folder);
        } else if (pass == "calculate") {
            processing::tallyShares(window, folder);
        } else if (pass == "shares") {
            const processing::PartyShares shares = processing::tallyShares(window, folder);
            for (int party = 0; party < processing::kPartyCount; ++party) {
                std::printf("%s%d", party > 0 ? " " : "", static_cast<int>(shares[party]));
            }
            std::printf("\n");
            return 0;
        } else if (pass == "save") {
            processing::rescaleCounts(window, folder, processing::givenShares(current, wanted),
                                      ".");
        } else {
            std::fputs("unknown pass\n", stderr);
            return 2;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%.3f %ld\n", elapsed.count(), peakMemoryKilobytes());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
