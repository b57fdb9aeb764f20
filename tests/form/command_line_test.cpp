// The command line's words: which ask for the help or the version, which are paths, and what an
// option the program does not have says. The same tests run on Linux and, under Wine, on Windows.
#include "command_line.h"
#include "option_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <filesystem>
#include <string>
#include <vector>

#include "data_folder.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<fs::path>;

struct Case {
    Words words;
    CommandLineRequest request;
    Words paths;  // for a run
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, AsksForWhatItsWordsSay) {
    const Case& c = GetParam();
    const ::CommandLine line = commandLineOf(c.words);
    EXPECT_EQ(line.request, c.request);
    EXPECT_FALSE(line.scriptedRun);
    if (c.request == CommandLineRequest::Run) {
        EXPECT_EQ(line.paths, c.paths);
    }
}

const Case kCases[] = {
    {{}, CommandLineRequest::Run, {}},
    {{"data"}, CommandLineRequest::Run, {"data"}},
    {{"--help"}, CommandLineRequest::ShowHelp, {}},
    {{"-h"}, CommandLineRequest::ShowHelp, {}},
    {{"--version"}, CommandLineRequest::ShowVersion, {}},
    {{"-v"}, CommandLineRequest::ShowVersion, {}},
    // The help wins over the version and over words it does not know.
    {{"--version", "--help"}, CommandLineRequest::ShowHelp, {}},
    {{"--frobnicate", "-v"}, CommandLineRequest::ShowVersion, {}},
    {{"data", "--help"}, CommandLineRequest::ShowHelp, {}},
    // After "--" every word is a path, whatever it starts with.
    {{"--", "--help"}, CommandLineRequest::Run, {"--help"}},
    {{"--", "-v", "data"}, CommandLineRequest::Run, {"-v", "data"}},
    {{"data", "--", "--"}, CommandLineRequest::Run, {"data", "--"}},
    // "-" alone is a path like any other (one that data folders seldom have).
    {{"-"}, CommandLineRequest::Run, {"-"}},
#ifdef _WIN32
    {{"/?"}, CommandLineRequest::ShowHelp, {}},
#else
    {{"/?"}, CommandLineRequest::Run, {"/?"}},  // a path on Linux
#endif
};

INSTANTIATE_TEST_SUITE_P(Words, CommandLine, ::testing::ValuesIn(kCases));

// A command's option takes the next word as its value, whatever it starts with, as getopt_long
// does: "rescale --output -v" writes to a file named "-v".
TEST(CommandLineOptions, AnOptionsValueIsNeverTheHelpOrTheVersion) {
    const struct {
        Words words;
        CommandLineRequest request;
    } cases[] = {
        {{"rescale", "--output", "-v"}, CommandLineRequest::Run},
        {{"rescale", "--output=-h"}, CommandLineRequest::Run},
        {{"rescale", "--scenarios", "--help"}, CommandLineRequest::Run},
        {{"rescale", "--share", "Lib=1", "-v"}, CommandLineRequest::ShowVersion},
        {{"rescale", "--output=-v", "-h"}, CommandLineRequest::ShowHelp},
        {{"--output", "-v"}, CommandLineRequest::ShowVersion},  // the window has no --output
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandLineOf(c.words).request, c.request) << testing::PrintToString(c.words);
    }
    const ScriptedRun run = *commandLineOf(Words{"rescale", "--output", "-v", "data"}).scriptedRun;
    EXPECT_EQ(run.output, fs::path("-v"));
    EXPECT_EQ(run.paths, Words{"data"});
    try {
        commandLineOf(Words{"rescale", "--share", "-h", "data"});
        ADD_FAILURE() << "--share -h was taken";
    } catch (const StartupError& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "--share takes PARTY=N, as in --share Lib=3500; it was given \"-h\".");
    }
}

#ifndef _WIN32
// Every command and option of the table is named by the help, the manual page and, where the
// build makes it, the bash completion.
TEST(CommandLineOptions, TheHelpTheManualPageAndTheCompletionNameEveryOption) {
    const auto text = [](const std::string& file) {
        std::ifstream in(file);
        std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::erase(read, '\\');  // the manual page's "\-\-share"
        return read;
    };
    const std::string manualPage = text(DATACHANGER_SOURCE_DIR "/packaging/datachanger.1.in");
    ASSERT_FALSE(manualPage.empty());
#ifdef DATACHANGER_COMPLETION
    const std::string completion = text(DATACHANGER_COMPLETION);
    ASSERT_FALSE(completion.empty());
#endif
    const std::string help = helpText();
    std::vector<std::string_view> words;
    for (const OptionEntry& option : kOptions) {
        for (const std::string_view name : {option.longName, option.shortName}) {
            if (!name.empty()) {
                EXPECT_NE(help.find(name), std::string::npos) << name;
                EXPECT_NE(manualPage.find(name), std::string::npos) << name;
            }
        }
        words.push_back(option.longName);
    }
    for (const CommandEntry& command : kCommands) {
        EXPECT_NE(help.find("\n  " + std::string(command.word) + ' '), std::string::npos)
            << command.word;
        EXPECT_NE(manualPage.find("datachanger " + std::string(command.word)), std::string::npos)
            << command.word;
        words.push_back(command.word);
    }
#ifdef DATACHANGER_COMPLETION
    for (const std::string_view word : words) {
        EXPECT_NE(completion.find(word), std::string::npos) << word;
    }
#endif
}
#endif

TEST(CommandLineOptions, AnOptionItDoesNotHaveIsNamedAndTakenForNoPath) {
    // Options are whole words: no other spelling is taken for one.
    for (const char* option : {"--frobnicate", "-x", "--help=yes", "--HELP", "-help", "--share"}) {
        try {
            commandLineOf(Words{option, "data"});
            ADD_FAILURE() << option << " was taken";
        } catch (const StartupError& error) {
            EXPECT_EQ(error.what(), "there is no option \"" + std::string(option) +
                                        "\"; datachanger --help lists what it takes.");
        }
    }
    // A command's: its own options, and the program's, but not the toolkit's.
    const ToolkitOption toolkit[] = {{"reverse", false}};
    for (const Words& words : {Words{"shares", "--share", "Lib=1"}, Words{"rescale", "-reverse"},
                               Words{"rescale", "--balance=yes"}}) {
        try {
            commandLineOf(words, toolkit);
            ADD_FAILURE() << words[1] << " was taken";
        } catch (const StartupError& error) {
            EXPECT_EQ(error.what(), words[0].string() + " has no option \"" + words[1].string() +
                                        "\"; datachanger --help lists what it takes.");
        }
    }
    EXPECT_EQ(commandLineOf(Words{"shares", "--version"}).request, CommandLineRequest::ShowVersion);
}

// A scripted run's options, as the table reads them, given to the run.
TEST(CommandLineOptions, AScriptedRunTakesItsOptionsInEitherSpelling) {
    const ScriptedRun run =
        *commandLineOf(Words{"rescale", "--share=Lib=4000", "--share", "con=$FA0", "--balance",
                             "--output=out.vtq", "data", "--", "--share"})
             .scriptedRun;
    EXPECT_EQ(run.command, ScriptedRun::Command::Rescale);
    EXPECT_EQ(run.wanted[0], 4000);
    EXPECT_EQ(run.wanted[1], 4000);
    EXPECT_TRUE(run.balance);
    EXPECT_EQ(run.output, fs::path("out.vtq"));
    EXPECT_EQ(run.paths, (Words{"data", "--share"}));
    EXPECT_EQ(commandLineOf(Words{"shares"}).scriptedRun->command, ScriptedRun::Command::Shares);
    EXPECT_EQ(commandLineOf(Words{"rescale", "--scenarios=s.csv"}).scriptedRun->scenarios,
              fs::path("s.csv"));
    for (const Words& words : {Words{"rescale", "--output"}, Words{"rescale", "--output="},
                               Words{"rescale", "--share"}}) {
        EXPECT_THROW(commandLineOf(words), StartupError) << testing::PrintToString(words);
    }
}

TEST(CommandLineOptions, TheToolkitsOwnOptionsAndTheirValuesAreNoPaths) {
    const ToolkitOption toolkit[] = {{"platform", true}, {"reverse", false}};
    const struct {
        Words words;
        Words paths;
    } cases[] = {
        {{"-platform", "offscreen", "data"}, {"data"}},
        {{"data", "--platform", "offscreen"}, {"data"}},
        {{"-platform=offscreen", "data"}, {"data"}},
        {{"-reverse", "data"}, {"data"}},
        {{"-platform", "-reverse", "data"}, {"data"}},  // a value, whatever it starts with
        {{"data", "-platform"}, {"data"}},              // the toolkit says what is missing
        {{"--", "-platform", "offscreen"}, {"-platform", "offscreen"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandLineOf(c.words, toolkit).paths, c.paths) << c.words.front();
    }
    // Nothing else of their spellings, and none without the toolkit's list.
    for (const Words& words :
         {Words{"-reverse=yes"}, Words{"-platforms", "x"}, Words{"---platform", "x"}}) {
        EXPECT_THROW(commandLineOf(words, toolkit), StartupError) << words.front();
    }
    EXPECT_THROW(commandLineOf(Words{"-platform", "offscreen"}), StartupError);
    // A toolkit option's value is no option: "-style -h" is a style named "-h".
    EXPECT_EQ(commandLineOf(Words{"-platform", "-h"}, toolkit).request, CommandLineRequest::Run);
}

TEST(CommandLineOptions, TheHelpNamesTheArgumentAndEveryOptionAndTheVersionTheProgram) {
    const std::string help = helpText();
    EXPECT_EQ(help.rfind("Usage: datachanger [PATH]\n", 0), 0U) << help;
    for (const char* text : {".vtq data file", "-h, --help", "-v, --version",
                             "datachanger shares [PATH]\n", "--share PARTY=N", "--output FILE"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(help.back(), '\n');
    EXPECT_EQ(versionText(), "datachanger (Data Changer) " DATACHANGER_VERSION
                             "\nCopyright (c) 2026 Data Changer developers\n"
                             "License: MIT <https://opensource.org/license/mit>.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
