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
// output holds only that data; refusals, failures and warnings go to standard error. The command
// line's reader (app/command_line.h) gives a run its command, paths and options.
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
    // How each wanted share was named, for the refusal of a second one.
    std::array<std::string, processing::kPartyCount> shareNamedAs;

    // The options of rescale, as the command line gives them. Each throws StartupError
    // (data_folder.h) for a value the run cannot take: a party it does not know or named twice,
    // a share that is no integer text or is negative, an option given twice, "-" for a file.
    void giveShare(const std::string& given);  // "PARTY=N", N an integer text as the window's
    void giveOutput(const std::filesystem::path& file);
    void giveScenarios(const std::filesystem::path& file);
    // Once every option is given: throws StartupError where they do not go together.
    void checkOptions() const;
};

// Runs it in the data folder its PATH names (the current folder without one); the paths it
// writes besides, --output's, are taken from the current folder. Messages on `errors` start
// with `title`. Returns kDone, kPassFailed (the window's error box text on standard error) or
// kRefused (nothing written).
int runScripted(const ScriptedRun& run, std::ostream& output, std::ostream& errors,
                const std::string& title);
