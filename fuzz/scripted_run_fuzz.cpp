// The scripted run's command line and scenario file: any words after "rescale", and any CSV
// file for --scenarios, never crash the program, end with one of its three statuses, and write
// nothing when refused. The input is the words, one a line, then a NUL byte and the CSV file.
// Only options are taken from the words (no path: the run stays in its scratch folder), and a
// series runs only where every output is a plain name in that folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "data_folder.h"
#include "no_flush_to_disk.h"
#include "processing/files/system_calls.h"
#include "scenario_file.h"
#include "scratch_file.h"
#include "scripted_run.h"

namespace {

namespace fs = std::filesystem;

// Every file below the folder with its bytes.
std::map<fs::path, std::string> filesIn(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path()] = fuzzing::readFile(entry.path());
        }
    }
    return files;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::NoFlushToDisk calls;
    static const processing::ScopedSystemCalls installed(calls);
    const fs::path folder = fuzzing::scratchFolder();
    static const bool entered = [&folder] {
        fs::current_path(folder);
        return true;
    }();
    static_cast<void>(entered);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\0');
    const std::string_view wordsText = input.substr(0, end);
    const std::string_view scenarios = end == std::string_view::npos ? "" : input.substr(end + 1);

    std::vector<fs::path> words{"rescale"};
    std::size_t start = 0;
    while (start <= wordsText.size()) {
        const std::size_t line = std::min(wordsText.find('\n', start), wordsText.size());
        const std::string word(wordsText.substr(start, line - start));
        start = line + 1;
        // An option's value may be a path: only plain names, in the scratch folder.
        const bool option = word.starts_with('-');
        if (!word.empty() && (option ? word.find('/') == std::string::npos : isPlainName(word))) {
            words.emplace_back(word);
        }
    }
    fuzzing::writeFile(folder / "backup" / "ridings_data.vtq",
                       "Liberal\r\n1200\r\nGreen\r\n/marker\r\n300\r\nIndependent\r\n0\r\n");
    fuzzing::writeFile(folder / "series.csv", scenarios);

    std::optional<ScriptedRun> run;
    try {
        run = commandLineOf(words).scriptedRun;
    } catch (const StartupError&) {
        return 0;  // refused before anything is read
    }
    if (!run || !run->paths.empty()) {
        return 0;  // a path given: not this folder
    }
    if (run->scenarios) {
        try {
            for (const Scenario& scenario :
                 scenariosOf(fuzzing::readFile(*run->scenarios), "series.csv")) {
                if (!isPlainName(scenario.output)) {
                    return 0;
                }
            }
        } catch (const StartupError&) {
            // The run refuses the same file: checked below.
        }
    }
    const std::map<fs::path, std::string> before = filesIn(folder);
    std::ostringstream printed;
    std::ostringstream said;
    const int status = runScripted(*run, printed, said, "datachanger");
    if (status != kDone && status != kPassFailed && status != kRefused) {
        std::abort();
    }
    if (status == kRefused && (filesIn(folder) != before || !printed.str().empty())) {
        std::abort();
    }
    if (status != kDone && said.str().empty()) {
        std::abort();
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "backup") {
            fs::remove_all(entry.path());
        }
    }
    return 0;
}
