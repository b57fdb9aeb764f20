// Writes the bash completion from its template, with the words the program takes in place of
// its placeholders, so that it completes what the program reads:
//
//   @DATACHANGER_PARTY_FIELDS@     the parties' field names of the roster, after --share
//   @DATACHANGER_COMMANDS@         the commands of the option table
//   @DATACHANGER_COMMANDS_CASE@    the same as a case's pattern, "shares | rescale"
//   @DATACHANGER_OPTIONS@          the program's own options, on a command line without a command
//   @DATACHANGER_COMMAND_OPTIONS@  a case for each command: its options and the program's
//
//   completion_words TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "option_table.h"
#include "processing/roster.h"

namespace {

std::string partyFields() {
    std::string fields;
    for (const processing::Party& party : processing::kRoster) {
        fields += (fields.empty() ? "" : " ") + std::string(party.currentShareField);
    }
    return fields;
}

std::string commands(std::string_view between) {
    std::string words;
    for (const CommandEntry& command : kCommands) {
        words += (words.empty() ? "" : std::string(between)) + std::string(command.word);
    }
    return words;
}

// The options a command line takes: the command's (none: without one) and the program's own,
// then the "--" that ends them.
std::string optionsOf(std::optional<ScriptedRun::Command> command) {
    std::string words;
    for (const bool own : {true, false}) {
        for (const OptionEntry& option : kOptions) {
            if (own ? option.command && option.command == command : !option.command) {
                words += std::string(option.longName) + ' ';
            }
        }
    }
    return words + "--";
}

std::string commandOptions() {
    std::string cases;
    for (const CommandEntry& command : kCommands) {
        cases += (cases.empty() ? "" : "\n      ") + std::string(command.word) + ") options=\"" +
                 optionsOf(command.command) + "\" ;;";
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: completion_words TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::pair<std::string_view, std::string> words[] = {
        {"@DATACHANGER_PARTY_FIELDS@", partyFields()},
        {"@DATACHANGER_COMMANDS@", commands(" ")},
        {"@DATACHANGER_COMMANDS_CASE@", commands(" | ")},
        {"@DATACHANGER_OPTIONS@", optionsOf(std::nullopt)},
        {"@DATACHANGER_COMMAND_OPTIONS@", commandOptions()},
    };
    for (const auto& [placeholder, replacement] : words) {
        std::size_t at = text.find(placeholder);
        if (at == std::string::npos) {
            std::cerr << argv[1] << ": no " << placeholder << " to replace\n";
            return 1;
        }
        for (; at != std::string::npos; at = text.find(placeholder, at + replacement.size())) {
            text.replace(at, placeholder.size(), replacement);
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
