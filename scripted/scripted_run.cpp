#include "scripted_run.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <ostream>
#include <string_view>
#include <system_error>

#include "balanced_shares.h"
#include "data_folder.h"
#include "party_names.h"
#include "processing/data_files.h"
#include "processing/errors.h"
#include "processing/numbers/general_float.h"
#include "processing/passes.h"
#include "processing/text/integer_text.h"
#include "processing/text/translation.h"
#include "scenario_file.h"

namespace fs = std::filesystem;

namespace {

using processing::filled;
using processing::kPartyCount;
using processing::translated;

// A word as UTF-8, for comparing and for messages (a Linux word's bytes as they are).
std::string utf8(const fs::path& word) {
    const std::u8string text = word.u8string();
    return {text.begin(), text.end()};
}

// The shares given for --balance, checked before anything is written: they leave a rest of
// 10000 for the others.
void checkBalanceable(const std::array<std::optional<std::int32_t>, kPartyCount>& given) {
    std::int64_t total = 0;
    for (const auto& share : given) {
        total += share.value_or(0);
    }
    if (total > 10000) {
        throw StartupError(
            filled(translated("--balance cannot give the other parties the rest of 10000: the "
                              "shares given add up to {1}."),
                   {processing::decimalText(total)}));
    }
}

// The file a path names as the system resolves it, links and all, or would once it is made. A
// path the system cannot resolve could be any file, one the run reads among them: it is refused.
fs::path resolvedFile(const fs::path& path) {
    std::error_code error;
    fs::path file = fs::weakly_canonical(path, error);
    if (error) {
        throw StartupError(filled(translated("cannot tell which file {1} is: {2}."),
                                  {quotedPath(path), error.message()}));
    }
    return file;
}

// Whether two paths name one file, or would once it is made.
bool sameFile(const fs::path& a, const fs::path& b) {
    return resolvedFile(a) == resolvedFile(b);
}

// A data file given as PATH must be the one the run reads, the folder's source: the window opens
// the folder of any .vtq file, but a script naming another file (a copy, or the last output)
// would have its run read what it did not name.
void checkSourceNamed(std::span<const fs::path> paths, const fs::path& folder) {
    std::error_code error;
    if (paths.size() != 1 || !fs::is_regular_file(paths.front(), error)) {
        return;
    }
    const fs::path source = processing::sourceDataFile(folder);
    if (!fs::equivalent(paths.front(), source, error)) {
        throw StartupError(filled(
            translated("cannot run on {1}: a scripted run reads the folder's source "
                       "data file, {2}; name that file, its backup folder or the data folder."),
            {quotedPath(paths.front()), quotedPath(source)}));
    }
}

// The file the rescaled data goes to, as `given`, once it is known to be no file the run reads
// and to lie in a folder that exists.
void checkOutput(const fs::path& given, const fs::path& file, const fs::path& folder) {
    const auto cannot = [&given](std::string_view sentence, const std::string& more = {}) {
        return StartupError(filled(sentence, {quotedPath(given), more}));
    };
    if (sameFile(file, processing::workingCopyFile(folder))) {
        throw cannot(
            translated("cannot write the rescaled data to {1}: it is "
                       "new.txt, the working copy it is rescaled from."));
    }
    if (sameFile(file, processing::sourceDataFile(folder))) {
        throw cannot(
            translated("cannot write the rescaled data to {1}: it is the "
                       "source data file, which is never written."));
    }
    std::error_code error;
    if (!fs::is_directory(file.parent_path(), error)) {
        throw cannot(translated("cannot write the rescaled data to {1}: there is no "
                                "folder {2}."),
                     quotedPath(file.parent_path()));
    }
    if (fs::is_directory(file, error)) {
        throw cannot(translated("cannot write the rescaled data to {1}: it is a folder."));
    }
}

// What a pass's failure says on the command line: the error box's text, and for an I/O error the
// file it was reading or writing and the system's own words, as a terminal's user needs them:
// 'cannot write "DIR/new.txt": File access denied. (Read-only file system)'.
std::string failureMessage(const std::exception& failure) {
    std::string message = processing::errorReportText(failure.what());
    const auto* io = dynamic_cast<const processing::EInOutError*>(&failure);
    if (io == nullptr || io->file().empty()) {
        return message;
    }
    if (!io->systemReason().empty()) {
        // TRANSLATORS: the error box's text, then the system's own words for the error.
        message = filled(translated("system reason", "{1} ({2})"), {message, io->systemReason()});
    }
    return filled(
        // TRANSLATORS: {1} is the file, quoted; {2} the error box's text, with the system's reason.
        io->writing() ? translated("cannot write {1}: {2}") : translated("cannot read {1}: {2}"),
        {quotedPath(io->file()), message});
}

// One file the run writes, and the wanted shares it is written with.
struct Job {
    std::string row;                 // of a scenario, as GNU tools name a line: "series.csv:3"
    int number = 0;                  // the row's number
    std::string label;               // before each ratio line: a scenario's output, or none
    std::optional<fs::path> target;  // ridings_data.vtq unless given
    std::array<std::optional<std::int32_t>, kPartyCount> wanted;

    // A message about this file: "series.csv:3 (out.vtq): MESSAGE".
    std::string about(const std::string& message) const {
        // TRANSLATORS: a row of the scenarios, its output, then a message about it.
        return row.empty() ? message : filled(translated("{1} ({2}): {3}"), {row, label, message});
    }
};

// Where the file written does not give what was asked: each named party whose share in it (as
// Calculate would find it) is more than 1 from its wanted share, with both, and why (the wanted
// shares adding up to another total than the current ones, blocks whose marker line kept their
// counts); empty where it gives what was asked.
std::string sharesWarning(const Job& job, const processing::PartyShares& current,
                          const processing::PartyShares& wanted,
                          const processing::RescaleResult& done) {
    processing::PartyShares written{};
    try {
        written = processing::sharesOfSums(done.writtenSums);
    } catch (const std::exception&) {
        return {};  // no votes left at all: every wanted share was 0
    }
    std::string differences;
    for (int party = 0; party < kPartyCount; ++party) {
        if (job.wanted[party] && std::abs(written[party] - wanted[party]) > 1) {
            differences += (differences.empty() ? "" : "; ") +
                           // TRANSLATORS: a party's field name, its share in the file written,
                           // and the share wanted for it: "Lib 3940, not 4500".
                           filled(translated("{1} {2}, not {3}"),
                                  {partyFieldName(party), processing::decimalText(written[party]),
                                   processing::decimalText(wanted[party])});
        }
    }
    if (differences.empty()) {
        return {};
    }
    std::string warning =
        filled(translated("warning: the file written does not give the shares wanted: {1}."),
               {differences});
    const auto total = [](const processing::PartyShares& shares) {
        return std::accumulate(shares.begin(), shares.end(), std::int64_t{0});
    };
    if (total(wanted) != total(current)) {
        warning += ' ' + filled(translated("The wanted shares add up to {1}, not {2} as the "
                                           "current ones do: each share of the file is about "
                                           "its wanted share times {2} / {1}."),
                                {processing::decimalText(total(wanted)),
                                 processing::decimalText(total(current))});
    }
    if (done.markedBlocks > 0) {
        warning += ' ';
        warning += translated("The counts of blocks with a marker line are kept as they are.");
    }
    return warning;
}

// The files the run writes, each checked before any is.
std::vector<Job> jobsOf(const ScriptedRun& run, const fs::path& folder) {
    if (!run.scenarios) {
        Job job{"", 0, "", std::nullopt, run.wanted};
        if (run.output) {
            job.target = fs::absolute(*run.output);
            checkOutput(*run.output, *job.target, folder);
        }
        return {job};
    }
    const fs::path file = fs::absolute(*run.scenarios);
    std::vector<Job> jobs;
    const std::string fileName = utf8(*run.scenarios);
    for (const Scenario& scenario : scenariosOf(scenarioFileText(*run.scenarios), fileName)) {
        const std::string row = fileName + ':' + std::to_string(scenario.row);
        const fs::path given(std::u8string(scenario.output.begin(), scenario.output.end()));
        Job job{row, scenario.row, scenario.output, file.parent_path() / given, scenario.wanted};
        try {
            checkOutput(given, *job.target, folder);
        } catch (const StartupError& refusal) {
            throw StartupError(filled(
                // TRANSLATORS: a row of the scenarios, then why it cannot be written.
                translated("scenario row", "{1}: {2}"), {row, refusal.what()}));
        }
        if (sameFile(*job.target, file)) {
            throw StartupError(
                filled(translated("{1}: its output {2} is the scenario file itself."),
                       {row, quotedPath(given)}));
        }
        for (const Job& earlier : jobs) {
            if (sameFile(*job.target, *earlier.target)) {
                throw StartupError(
                    filled(translated("{1}: its output {2} is also row {3}'s: each "
                                      "row writes a file of its own."),
                           {row, quotedPath(given), std::to_string(earlier.number)}));
            }
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace

void ScriptedRun::giveShare(const std::string& given) {
    const std::size_t equals = given.find('=');
    if (equals == std::string::npos) {
        throw StartupError(filled(
            translated("--share takes PARTY=N, as in --share Lib=3500; it was given \"{1}\"."),
            {given}));
    }
    const std::string name = given.substr(0, equals);
    const int party = partyNamed(name);
    if (!shareNamedAs[party].empty()) {
        throw StartupError(
            // TRANSLATORS: {1} is the party's caption, {2} and {3} the names it was given as.
            filled(translated(R"({1} is given two wanted shares, as "{2}" and "{3}".)"),
                   {partyCaption(party), shareNamedAs[party], name}));
    }
    wanted[party] = wantedShare(
        given.substr(equals + 1),
        // TRANSLATORS: {1} is the value given, "Lib=x"; the reason follows after a colon.
        filled(translated("cannot take --share {1}"), {given}));
    shareNamedAs[party] = name;
}

void ScriptedRun::giveOutput(const fs::path& file) {
    if (output) {
        throw StartupError(
            std::string(translated("--output is given twice; rescale writes one file.")));
    }
    if (file == "-") {
        throw StartupError(
            std::string(translated("--output - would write the rescaled data to standard output, "
                                   "which holds the ratios; name a file.")));
    }
    output = file;
}

void ScriptedRun::giveScenarios(const fs::path& file) {
    if (scenarios) {
        throw StartupError(
            std::string(translated("--scenarios is given twice; rescale reads one series.")));
    }
    scenarios = file;
}

void ScriptedRun::checkOptions() const {
    if (scenarios && (output || std::ranges::any_of(
                                    wanted, [](const auto& share) { return share.has_value(); }))) {
        throw StartupError(
            std::string(translated("--scenarios gives every row's shares and output; "
                                   "it does not go with --share or --output.")));
    }
    if (balance && !scenarios) {
        checkBalanceable(wanted);
    }
}

int runScripted(const ScriptedRun& run, std::ostream& output, std::ostream& errors,
                const std::string& title) {
    const auto say = [&](const std::string& message) {
        errors << title << ": " << message << '\n';
    };
    fs::path folder;
    std::vector<Job> jobs;
    try {
        folder = dataFolderOf(run.paths).value_or(fs::current_path());
        checkSourceNamed(run.paths, folder);
        if (run.command == ScriptedRun::Command::Rescale) {
            jobs = jobsOf(run, folder);
        }
    } catch (const StartupError& refusal) {
        say(refusal.what());
        return kRefused;
    } catch (const fs::filesystem_error& error) {  // a current folder that has gone, say
        say(filled(translated("cannot find the current folder: {1}."), {error.code().message()}));
        return kRefused;
    }

    processing::NoWindow window;
    const Job* current = nullptr;  // the file being written, for the message of its failure
    try {
        processing::compactSource(window, folder);
        const processing::PartyShares shares = processing::tallyShares(window, folder);
        if (run.command == ScriptedRun::Command::Shares) {
            std::int64_t total = 0;
            for (int party = 0; party < kPartyCount; ++party) {
                output << partyFieldName(party) << '\t' << processing::decimalText(shares[party])
                       << '\n';
                total += shares[party];
            }
            output << processing::kTotals.currentShareField << '\t'
                   << processing::decimalText(total) << '\n';
            return kDone;
        }
        // Every row's wanted shares, before any file is written.
        std::vector<processing::PartyShares> wantedOf;
        for (const Job& job : jobs) {
            processing::PartyShares wanted = shares;
            for (int party = 0; party < kPartyCount; ++party) {
                wanted[party] = job.wanted[party].value_or(shares[party]);
            }
            if (run.balance) {
                try {
                    checkBalanceable(job.wanted);
                } catch (const StartupError& refusal) {
                    say(job.about(refusal.what()));
                    return kRefused;
                }
                const auto balanced = balancedShares(shares, job.wanted);
                if (!balanced) {
                    say(job.about(std::string(
                        translated("--balance cannot give the other parties the rest of 10000: "
                                   "none of them has a current share above 0."))));
                    return kRefused;
                }
                wanted = *balanced;
            }
            wantedOf.push_back(wanted);
        }
        for (std::size_t index = 0; index < jobs.size(); ++index) {
            const Job& job = jobs[index];
            current = &job;
            const processing::PartyShares& wanted = wantedOf[index];
            for (int party = 0; party < kPartyCount; ++party) {
                if (!job.wanted[party]) {
                    continue;
                }
                // As Convert/Save does: a party without a share to scale from takes the new
                // share as its factor.
                if (shares[party] < 1 && wanted[party] != shares[party]) {
                    say(job.about(filled(
                        translated("warning: {1} has a current share of {2}, below 1: its counts "
                                   "are multiplied by {3}, as Convert/Save does."),
                        {partyCaption(party), processing::decimalText(shares[party]),
                         processing::decimalText(wanted[party])})));
                }
            }
            const processing::RescaleResult done = processing::rescaleCounts(
                window, folder, processing::givenShares(shares, wanted), ".", job.target);
            for (int party = 0; party < kPartyCount; ++party) {
                output << (job.label.empty() ? "" : job.label + '\t') << partyFieldName(party)
                       << '\t' << processing::generalFloatText(done.ratios[party], ".") << '\n';
            }
            output.flush();  // each file's lines as soon as it is written
            if (const std::string warning = sharesWarning(job, shares, wanted, done);
                !warning.empty()) {
                say(job.about(warning));
            }
        }
        return kDone;
    } catch (const std::exception& failure) {
        const std::string message = failureMessage(failure);
        say(current != nullptr ? current->about(message) : message);
        return kPassFailed;
    }
}
