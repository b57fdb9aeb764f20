// The command line's words: which ask for the help or the version, which are paths, and what an
// option the program does not have says. The same tests run on Linux and, under Wine, on Windows.
#include "command_line.h"
#include "scripted_run.h"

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
    EXPECT_EQ(requestOf(c.words), c.request);
    if (c.request == CommandLineRequest::Run) {
        EXPECT_EQ(pathsOf(c.words), c.paths);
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
        {{"rescale", "--scenarios", "--help"}, CommandLineRequest::Run},
        {{"rescale", "--share", "-h", "data"}, CommandLineRequest::Run},
        {{"rescale", "--share", "Lib=1", "-v"}, CommandLineRequest::ShowVersion},
        {{"rescale", "--output=-v", "-h"}, CommandLineRequest::ShowHelp},
        {{"--output", "-v"}, CommandLineRequest::ShowVersion},  // the window has no --output
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestOf(c.words), c.request) << testing::PrintToString(c.words);
    }
}

#ifndef _WIN32
// The scripted run's options, from the one list its parser and requestOf() read, are each named
// by the help, the manual page and the bash completion.
TEST(CommandLineOptions, TheHelpTheManualPageAndTheCompletionNameEveryOption) {
    const auto text = [](const char* name) {
        std::ifstream in(std::string(DATACHANGER_SOURCE_DIR "/packaging/") + name);
        std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::erase(read, '\\');  // the manual page's "\-\-share"
        return read;
    };
    const std::string manualPage = text("datachanger.1.in");
    const std::string completion = text("datachanger.bash-completion.in");
    ASSERT_FALSE(manualPage.empty());
    ASSERT_FALSE(completion.empty());
    std::vector<std::string_view> options(std::begin(kValueOptions), std::end(kValueOptions));
    options.push_back(kBalanceOption);
    for (const std::string_view option : options) {
        EXPECT_NE(helpText().find(option), std::string::npos) << option;
        EXPECT_NE(manualPage.find(option), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
    for (const std::string_view command : kScriptedCommands) {
        EXPECT_NE(completion.find(command), std::string::npos) << command;
        EXPECT_NE(manualPage.find("datachanger " + std::string(command)), std::string::npos)
            << command;
    }
}
#endif

TEST(CommandLineOptions, AnOptionItDoesNotHaveIsNamedAndTakenForNoPath) {
    // Options are whole words: no other spelling is taken for one.
    for (const char* option : {"--frobnicate", "-x", "--help=yes", "--HELP", "-help"}) {
        EXPECT_EQ(requestOf(Words{option}), CommandLineRequest::Run) << option;
        try {
            pathsOf(Words{option, "data"});
            ADD_FAILURE() << option << " was taken";
        } catch (const StartupError& error) {
            EXPECT_EQ(error.what(), "datachanger has no option \"" + std::string(option) +
                                        "\"; datachanger --help lists what it takes.");
        }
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
        EXPECT_EQ(pathsOf(c.words, toolkit), c.paths) << c.words.front();
    }
    // Nothing else of their spellings, and none without the toolkit's list.
    for (const Words& words :
         {Words{"-reverse=yes"}, Words{"-platforms", "x"}, Words{"---platform", "x"}}) {
        EXPECT_THROW(pathsOf(words, toolkit), StartupError) << words.front();
    }
    EXPECT_THROW(pathsOf(Words{"-platform", "offscreen"}), StartupError);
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
