#include "command_line.h"

#include <algorithm>
#include <string_view>

#include "data_folder.h"
#include "option_table.h"
#include "processing/text/translation.h"

namespace fs = std::filesystem;

namespace {

using processing::filled;
using processing::translated;

// Whether the word is the ASCII text given, compared as the system spells words.
bool is(const fs::path& word, std::string_view ascii) {
    return !ascii.empty() && std::ranges::equal(word.native(), ascii);
}

// A word as UTF-8, for comparing and for messages (a Linux word's bytes as they are).
std::string utf8(const fs::path& word) {
    const std::u8string text = word.u8string();
    return {text.begin(), text.end()};
}

// A word that starts with "-" is an option, other than "-" alone (a name some programs give
// standard input, a path here like any other).
bool isOption(std::string_view word) {
    return word.size() > 1 && word.front() == '-';
}

// The refusal of an option that the command (none: the program itself) does not have. On a
// terminal it follows the program's name ("datachanger: rescale has no option ..."); a box says
// the program's name itself ("datachanger rescale has no option ...").
StartupError unknownOption(const CommandEntry* command, std::string_view option) {
    // TRANSLATORS: {1} is the program or its command as typed: "rescale", "datachanger",
    // "datachanger rescale".
    const std::string_view hasNoOption =
        translated("{1} has no option \"{2}\"; datachanger --help lists what it takes.");
    return StartupError(
        command != nullptr
            ? filled(hasNoOption, {command->word, option})
            : filled(translated("there is no option \"{1}\"; datachanger --help lists what it "
                                "takes."),
                     {option}),
        filled(hasNoOption,
               {command != nullptr ? "datachanger " + std::string(command->word) : "datachanger",
                option}));
}

// The command the words start with, if they do.
const CommandEntry* commandOf(std::span<const fs::path> words) {
    if (words.empty()) {
        return nullptr;
    }
    const auto* const command = std::ranges::find_if(
        kCommands, [&](const CommandEntry& entry) { return is(words.front(), entry.word); });
    return command == std::end(kCommands) ? nullptr : &*command;
}

// The option of the table the word names for the command (none for the window's words), and
// whether it carries its value after "=".
struct NamedOption {
    const OptionEntry* option = nullptr;
    bool valueAttached = false;
};

NamedOption optionNamed(const fs::path& word, const CommandEntry* command) {
    const std::string text = utf8(word);
    for (const OptionEntry& option : kOptions) {
        if (option.command && (command == nullptr || *option.command != command->command)) {
            continue;
        }
        if (is(word, option.longName) || is(word, option.shortName)) {
            return {&option, false};
        }
#ifdef _WIN32
        if (is(word, option.windowsName)) {
            return {&option, false};
        }
#endif
        if (option.takesValue() && text.starts_with(option.longName) &&
            text.size() > option.longName.size() && text[option.longName.size()] == '=') {
            return {&option, true};
        }
    }
    return {};
}

// How many words the toolkit option at the start of `words` takes: 1 or 2 (with its value), or
// 0 where it is none of the toolkit's.
std::size_t toolkitWords(std::span<const fs::path> words,
                         std::span<const ToolkitOption> toolkitOptions) {
    const std::string spelled = utf8(words.front());
    std::string_view text = spelled;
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

// An option of the table as the words give it, with its value as the system spelled it.
struct GivenOption {
    const OptionEntry* option;
    fs::path value;
};

// What a scripted run does with an option given to it.
void give(ScriptedRun& run, const GivenOption& given) {
    switch (given.option->action) {
        case OptionAction::Share:
            run.giveShare(utf8(given.value));
            break;
        case OptionAction::Output:
            run.giveOutput(given.value);
            break;
        case OptionAction::Scenarios:
            run.giveScenarios(given.value);
            break;
        case OptionAction::Balance:
            run.balance = true;
            break;
        case OptionAction::ShowHelp:
        case OptionAction::ShowVersion:
            break;
    }
}

// The columns a UTF-8 text takes on a terminal: one a character (the help's are all narrow).
std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

}  // namespace

bool namesCommand(std::span<const fs::path> words) {
    return commandOf(words) != nullptr;
}

CommandLine commandLineOf(std::span<const fs::path> words,
                          std::span<const ToolkitOption> toolkitOptions) {
    const CommandEntry* command = commandOf(words);
    std::vector<GivenOption> given;
    std::vector<fs::path> paths;
    // The first word the run cannot take: said only where no option asks for the help or the
    // version, which answer whatever else the words say.
    std::optional<StartupError> refusal;
    bool optionsEnded = false;
    for (std::size_t i = command != nullptr ? 1 : 0; i < words.size(); ++i) {
        const fs::path& word = words[i];
        if (optionsEnded) {
            paths.push_back(word);
            continue;
        }
        if (is(word, "--")) {
            optionsEnded = true;
            continue;
        }
        if (const NamedOption named = optionNamed(word, command); named.option != nullptr) {
            GivenOption option{named.option, {}};
            if (named.valueAttached) {
                option.value = word.native().substr(named.option->longName.size() + 1);
            } else if (named.option->takesValue() && i + 1 < words.size()) {
                option.value = words[++i];
            }
            if (named.option->takesValue() && option.value.empty() && !refusal) {
                refusal = StartupError(
                    filled(translated("{1} needs a value; datachanger --help says which."),
                           {named.option->longName}));
            }
            given.push_back(std::move(option));
            continue;
        }
        if (command == nullptr) {
            if (const std::size_t taken = toolkitWords(words.subspan(i), toolkitOptions)) {
                i += taken - 1;
                continue;
            }
        }
        if (isOption(utf8(word))) {
            if (!refusal) {
                refusal = unknownOption(command, utf8(word));
            }
            continue;
        }
        paths.push_back(word);
    }

    const auto asked = [&given](OptionAction action) {
        return std::ranges::any_of(
            given, [action](const GivenOption& option) { return option.option->action == action; });
    };
    CommandLine line;
    if (asked(OptionAction::ShowHelp)) {
        line.request = CommandLineRequest::ShowHelp;
        return line;
    }
    if (asked(OptionAction::ShowVersion)) {
        line.request = CommandLineRequest::ShowVersion;
        return line;
    }
    if (refusal) {
        throw *refusal;
    }
    if (command == nullptr) {
        line.paths = std::move(paths);
        return line;
    }
    ScriptedRun run;
    run.command = command->command;
    run.paths = std::move(paths);
    for (const GivenOption& option : given) {
        give(run, option);
    }
    run.checkOptions();
    line.scriptedRun = std::move(run);
    return line;
}

std::string helpText() {
#ifdef _WIN32
    constexpr std::string_view kBackup = "backup\\";
#else
    constexpr std::string_view kBackup = "backup/";
#endif
    // One command or option a line: its names, then what it does, in a column of its own,
    // measured in characters; each further line of what it does goes on in that column. Names
    // too wide for the column have what they do on the next line.
    static constexpr std::size_t kColumn = 18;
    const auto entry = [](std::string_view names, std::string_view does) {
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
    // The options of a command, or the program's own (none).
    const auto options = [&entry](std::optional<ScriptedRun::Command> command) {
        std::string lines;
        for (const OptionEntry& option : kOptions) {
            if (option.command != command) {
                continue;
            }
            std::string names;
#ifdef _WIN32
            if (!option.windowsName.empty()) {
                names += std::string(option.windowsName) + ", ";
            }
#endif
            if (!option.shortName.empty()) {
                names += std::string(option.shortName) + ", ";
            }
            names += option.longName;
            if (option.takesValue()) {
                names += ' ';
                names += translated(option.value);
            }
            lines += entry(names, translated(option.does));
        }
        return lines;
    };

    std::string help = filled(
        translated("Usage: datachanger [PATH]\n"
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
        {kBackup});
    for (const CommandEntry& command : kCommands) {
        help += entry(command.word, translated(command.does));
    }
    help += translated("A folder named shares or rescale is given as ./shares, or after --.\n");
    for (const CommandEntry& command : kCommands) {
        if (const std::string lines = options(command.command); !lines.empty()) {
            // TRANSLATORS: a heading of the help; {1} is a command, "rescale", which stays as it
            // is.
            help += '\n' + filled(translated("Options of {1}:\n"), {command.word}) + lines;
        }
    }
    help += '\n' + std::string(translated("Options:\n")) + options(std::nullopt) + '\n';
    help += translated(
        "Exit status: 0 done; 1 a pass, or a write to standard output, failed (its\n"
        "message on standard error); 2 the command line asks for what cannot be done,\n"
        "and nothing was written.\n");
    return help;
}

std::string versionText() {
    // As GNU tools say it, so that help2man and people read the program's name and version.
    return "datachanger (Data Changer) " DATACHANGER_VERSION "\n" DATACHANGER_COPYRIGHT "\n" +
           std::string(processing::translated(
               "License: MIT <https://opensource.org/license/mit>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n"));
}
