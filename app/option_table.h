#pragma once

#include <optional>
#include <string_view>

#include "processing/text/translation.h"
#include "scripted_run.h"

// The program's commands and options, the one list the command line is read by (command_line.h)
// and the help, the bash completion and the tests of the manual page are written from.

// A command: its word, the scripted run it starts, and what it does, for the help.
struct CommandEntry {
    std::string_view word;
    ScriptedRun::Command command;
    std::string_view does;  // to translate; lines end in "\n" but the last
};

inline constexpr CommandEntry kCommands[] = {
    {"shares", ScriptedRun::Command::Shares,
     processing::toTranslate("Load and Calculate: writes new.txt, and prints each party's\n"
                             "field name (Lib, Con, NDP ... Ind) and current share in\n"
                             "votes per 10,000, a tab between, then Tot and the total")},
    {"rescale", ScriptedRun::Command::Rescale,
     processing::toTranslate("Load, Calculate and Convert/Save: writes new.txt and\n"
                             "ridings_data.vtq as the window does, and prints each party's\n"
                             "field name and ratio")},
};

// What an option asks for: an answer in place of any run, or one of a scripted run's options.
enum class OptionAction { ShowHelp, ShowVersion, Share, Output, Balance, Scenarios };

// An option: its spellings, where it is taken, its value and what it does. One that takes a
// value is given as "--name VALUE" (the next word, whatever it starts with, as getopt_long
// takes it) or "--name=VALUE".
struct OptionEntry {
    OptionAction action;
    std::string_view longName;
    std::string_view shortName;    // or none
    std::string_view windowsName;  // also taken on Windows, or none
    // The command whose option it is; none for the program's own, which every command line
    // takes.
    std::optional<ScriptedRun::Command> command;
    std::string_view value;  // its value's name in the help, to translate; none if it takes none
    std::string_view does;   // to translate; lines end in "\n" but the last

    bool takesValue() const { return !value.empty(); }
};

inline constexpr OptionEntry kOptions[] = {
    {OptionAction::Share,
     "--share",
     {},
     {},
     ScriptedRun::Command::Rescale,
     // TRANSLATORS: the value of --share in the help; PARTY and N are named in its description.
     processing::toTranslate("PARTY=N"),
     processing::toTranslate("the wanted share N of a party, named by its field name\n"
                             "or its caption (Lib or Liberal), in any case; a party not\n"
                             "named keeps its current share")},
    {OptionAction::Output,
     "--output",
     {},
     {},
     ScriptedRun::Command::Rescale,
     // TRANSLATORS: the value of --output and --scenarios in the help, a file's name.
     processing::toTranslate("FILE"),
     processing::toTranslate("writes the rescaled data to FILE (from the folder the\n"
                             "command is started in) instead of ridings_data.vtq")},
    {OptionAction::Balance,
     "--balance",
     {},
     {},
     ScriptedRun::Command::Rescale,
     {},
     processing::toTranslate("gives the parties not named (or whose cell is empty in a\n"
                             "series) the rest of 10000, each in proportion to its\n"
                             "current share, so that the wanted shares add up to 10000")},
    {OptionAction::Scenarios,
     "--scenarios",
     {},
     {},
     ScriptedRun::Command::Rescale,
     processing::toTranslate("FILE"),
     processing::toTranslate("a series: loads and calculates once, then writes a file\n"
                             "for each row of the CSV file FILE, whose header names an\n"
                             "output column and the parties it gives shares for (an\n"
                             "empty cell keeps the current share); each ratio line\n"
                             "starts with the row's output and a tab")},
    {OptionAction::ShowHelp,
     "--help",
     "-h",
     "/?",
     std::nullopt,
     {},
     processing::toTranslate("show this help and end")},
    {OptionAction::ShowVersion,
     "--version",
     "-v",
     {},
     std::nullopt,
     {},
     processing::toTranslate("show the version and end")},
};
