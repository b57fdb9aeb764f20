#include "command_line.h"

#include <algorithm>
#include <string_view>

#include "data_folder.h"
#include "option_words.h"
#include "processing/text/translation.h"
#include "scripted_run.h"

namespace fs = std::filesystem;

namespace {

// Whether the word is the ASCII text given, compared as the system spells words.
bool is(const fs::path& word, std::string_view ascii) {
    return std::ranges::equal(word.native(), ascii);
}

bool isEndOfOptions(const fs::path& word) {
    return is(word, "--");
}

// A word as UTF-8, for comparing and for messages (a Linux word's bytes as they are).
std::string utf8(const fs::path& word) {
    const std::u8string text = word.u8string();
    return {text.begin(), text.end()};
}

bool asksForHelp(const fs::path& word) {
#ifdef _WIN32
    if (is(word, "/?")) {
        return true;
    }
#endif
    return is(word, "--help") || is(word, "-h");
}

bool asksForVersion(const fs::path& word) {
    return is(word, "--version") || is(word, "-v");
}

// How many words the toolkit option at the start of `words` takes: 1 or 2 (with its value), or
// 0 where it is none of the toolkit's.
std::size_t toolkitWords(std::span<const fs::path> words,
                         std::span<const ToolkitOption> toolkitOptions) {
    const std::u8string spelled = words.front().u8string();
    std::string_view text(reinterpret_cast<const char*>(spelled.data()), spelled.size());
    if (text.starts_with("--")) {
        text.remove_prefix(1);
    }
    if (!text.starts_with('-')) {
        return 0;
    }
    text.remove_prefix(1);
    for (const ToolkitOption& option : toolkitOptions) {
        if (text == option.name) {
            return option.takesValue && words.size() > 1 ? 2 : 1;
        }
        if (option.takesValue && text.starts_with(option.name) &&
            text.substr(option.name.size()).starts_with('=')) {
            return 1;
        }
    }
    return 0;
}

// The columns a UTF-8 text takes on a terminal: one a character (the help's are all narrow).
std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// The words up to "--", where options end.
std::span<const fs::path> optionWords(std::span<const fs::path> words) {
    return words.first(
        static_cast<std::size_t>(std::ranges::find_if(words, isEndOfOptions) - words.begin()));
}

// The options among the words up to "--": for a scripted run, without the values of its options
// (the word after "--output", whatever it is, is a file's name).
std::vector<fs::path> optionsOf(std::span<const fs::path> words) {
    const std::span<const fs::path> options = optionWords(words);
    const bool scripted =
        !options.empty() &&
        std::ranges::find(kScriptedCommands, utf8(options.front())) != std::end(kScriptedCommands);
    std::vector<fs::path> found;
    for (std::size_t i = 0; i < options.size(); ++i) {
        found.push_back(options[i]);
        if (scripted &&
            std::ranges::find(kValueOptions, utf8(options[i])) != std::end(kValueOptions)) {
            ++i;  // its value
        }
    }
    return found;
}

}  // namespace

CommandLineRequest requestOf(std::span<const fs::path> words) {
    const std::vector<fs::path> options = optionsOf(words);
    if (std::ranges::any_of(options, asksForHelp)) {
        return CommandLineRequest::ShowHelp;
    }
    if (std::ranges::any_of(options, asksForVersion)) {
        return CommandLineRequest::ShowVersion;
    }
    return CommandLineRequest::Run;
}

std::vector<fs::path> pathsOf(std::span<const fs::path> words,
                              std::span<const ToolkitOption> toolkitOptions) {
    const std::span<const fs::path> options = optionWords(words);
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < options.size();) {
        if (const std::size_t taken = toolkitWords(options.subspan(i), toolkitOptions)) {
            i += taken;
            continue;
        }
        if (isOption(utf8(options[i]))) {
            throw StartupError(unknownOptionMessage("datachanger", utf8(options[i])));
        }
        paths.push_back(options[i++]);
    }
    if (options.size() < words.size()) {
        paths.insert(paths.end(), words.begin() + static_cast<std::ptrdiff_t>(options.size()) + 1,
                     words.end());
    }
    return paths;
}

std::string helpText() {
#ifdef _WIN32
    constexpr std::string_view kBackup = "backup\\";
    constexpr std::string_view kHelpNames = "/?, -h, --help";
#else
    constexpr std::string_view kBackup = "backup/";
    constexpr std::string_view kHelpNames = "-h, --help";
#endif
    // One option a line: its names, then what it does, in a column of its own, measured in
    // characters; each further line of what it does goes on in that column. Names too wide for
    // the column have what they do on the next line.
    static constexpr std::size_t kColumn = 18;
    const auto option = [](std::string_view names, std::string_view does) {
        std::string lines = "  ";
        lines += names;
        const std::size_t width = displayWidth(names);
        if (width + 2 > kColumn) {
            lines += '\n';
            lines.append(2 + kColumn, ' ');
        } else {
            lines.append(kColumn - width, ' ');
        }
        for (std::size_t end = does.find('\n'); end != std::string_view::npos;
             end = does.find('\n')) {
            lines += does.substr(0, end);
            lines += '\n';
            lines.append(2 + kColumn, ' ');
            does.remove_prefix(end + 1);
        }
        lines += does;
        return lines + '\n';
    };
    using processing::translated;
    return processing::filled(
               translated(
                   "Usage: datachanger [PATH]\n"
                   "  or:  datachanger shares [PATH]\n"
                   "  or:  datachanger rescale [PATH] [--share PARTY=N]... [--output FILE]\n"
                   "  or:  datachanger rescale [PATH] --scenarios FILE\n"
                   "Rescales the party vote counts of an electoral-district data file.\n"
                   "\n"
                   "PATH is the data to work on: a data folder (the folder that holds {1}),\n"
                   "its backup folder, or a .vtq data file in either (for a command, only\n"
                   "{1}ridings_data.vtq). The program works in that folder; without PATH, in\n"
                   "the folder it is started in.\n"
                   "\n"
                   "Without a command the window opens. The commands do its job with no window:\n"),
               {kBackup}) +
           option("shares",
                  translated("Load and Calculate: writes new.txt, and prints each party's\n"
                             "field name (Lib, Con, NDP ... Ind) and current share in\n"
                             "votes per 10,000, a tab between, then Tot and the total")) +
           option("rescale",
                  translated("Load, Calculate and Convert/Save: writes new.txt and\n"
                             "ridings_data.vtq as the window does, and prints each party's\n"
                             "field name and ratio")) +
           std::string(
               translated("A folder named shares or rescale is given as ./shares, or after --.\n"
                          "\n"
                          "Options of rescale:\n")) +
           option(translated("--share PARTY=N"),
                  translated("the wanted share N of a party, named by its field name\n"
                             "or its caption (Lib or Liberal), in any case; a party not\n"
                             "named keeps its current share")) +
           option(translated("--output FILE"),
                  translated("writes the rescaled data to FILE (from the folder the\n"
                             "command is started in) instead of ridings_data.vtq")) +
           option("--balance",
                  translated("gives the parties not named (or whose cell is empty in a\n"
                             "series) the rest of 10000, each in proportion to its\n"
                             "current share, so that the wanted shares add up to 10000")) +
           option(translated("--scenarios FILE"),
                  translated("a series: loads and calculates once, then writes a file\n"
                             "for each row of the CSV file FILE, whose header names an\n"
                             "output column and the parties it gives shares for (an\n"
                             "empty cell keeps the current share); each ratio line\n"
                             "starts with the row's output and a tab")) +
           "\n" + std::string(translated("Options:\n")) +
           option(kHelpNames, translated("show this help and end")) +
           option("-v, --version", translated("show the version and end")) + "\n" +
           std::string(translated(
               "Exit status: 0 done; 1 a pass, or a write to standard output, failed (its\n"
               "message on standard error); 2 the command line asks for what cannot be done,\n"
               "and nothing was written.\n"));
}

std::string versionText() {
    // As GNU tools say it, so that help2man and people read the program's name and version.
    return "datachanger (Data Changer) " DATACHANGER_VERSION "\n" DATACHANGER_COPYRIGHT "\n" +
           std::string(processing::translated(
               "License: MIT <https://opensource.org/license/mit>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n"));
}
