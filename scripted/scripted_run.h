#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exit_status.h"
#include "processing/roster.h"

// The window's job without a window, for scripts and for machines with no display:
//
//   datachanger shares  [PATH]
//   datachanger rescale [PATH] [--share PARTY=N]... [--output FILE]
//   datachanger rescale [PATH] --scenarios FILE
//
// "shares" does what Load and Calculate do and prints each party's field name and current
// share, a tab between, then "Tot" and the total. "rescale" does what Load, Calculate, typing
// the given shares and Convert/Save do, writing the same bytes through the same durable replace,
// and prints each party's field name and ratio. With --scenarios it loads and calculates once
// and then writes one file for each row of a CSV file (scenario_file.h), each ratio line after
// the row's output and a tab. PATH names the data folder as it does for the window. Standard
// output holds only that data; refusals, failures and warnings go to standard error.
struct ScriptedRun {
    enum class Command { Shares, Rescale };

    Command command = Command::Shares;
    std::vector<std::filesystem::path> paths;
    // The wanted share given for a party; a party not named keeps its current share, as an
    // untouched wanted field does.
    std::array<std::optional<std::int32_t>, processing::kPartyCount> wanted;
    std::optional<std::filesystem::path> output;     // in place of ridings_data.vtq
    std::optional<std::filesystem::path> scenarios;  // a series, from this CSV file
    // The parties not given a share take the rest of 10000, in proportion to their current
    // shares (balanced_shares.h); for every row of a series.
    bool balance = false;
};

// The scripted run the words ask for, when their first word is "shares" or "rescale"; none
// otherwise (the window's words). Throws StartupError (data_folder.h) for a word it cannot
// take: an option the command does not have, a party it does not know or named twice, a share
// that is no integer text.
std::optional<ScriptedRun> scriptedRunOf(std::span<const std::filesystem::path> words);

// The commands that are scripted runs, and the options of rescale that take a value, given as
// "--name VALUE" or "--name=VALUE": the value is the next word, whatever it starts with, as
// getopt_long takes it.
inline constexpr std::string_view kScriptedCommands[] = {"shares", "rescale"};
inline constexpr std::string_view kShareOption = "--share";
inline constexpr std::string_view kOutputOption = "--output";
inline constexpr std::string_view kScenariosOption = "--scenarios";
inline constexpr std::string_view kValueOptions[] = {kShareOption, kOutputOption, kScenariosOption};
inline constexpr std::string_view kBalanceOption = "--balance";

// Runs it in the data folder its PATH names (the current folder without one); the paths it
// writes besides, --output's, are taken from the current folder. Messages on `errors` start
// with `title`. Returns kDone, kPassFailed (the window's error box text on standard error) or
// kRefused (nothing written).
int runScripted(const ScriptedRun& run, std::ostream& output, std::ostream& errors,
                const std::string& title);
