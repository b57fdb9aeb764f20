// The program's argument: which data folder each form of it names, and what each bad one says.
// The same tests run on Linux and, under Wine, on Windows.
#include "data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

// "Élections québécoises — 2026": spaces, accents and a dash outside Latin-1.
const fs::path kData(u8"\u00C9lections qu\u00E9b\u00E9coises \u2014 2026");

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::writeFile(data() / "backup" / "ridings_data.vtq", "Lib\n");
        test_support::writeFile(data() / "ridings_data.vtq", "Lib\n");
        test_support::writeFile(data() / "backup" / "RIDINGS.VTQ", "Lib\n");
        test_support::writeFile(data() / "backup" / "notes.txt", "notes\n");
        test_support::writeFile(scratch_ / "backup" / "backup" / "ridings_data.vtq", "Lib\n");
    }

    fs::path data() const { return scratch_.path() / kData; }

    test_support::ScratchFolder scratch_;
};

std::optional<fs::path> folderOf(const std::vector<fs::path>& arguments) {
    return dataFolderOf(arguments);
}

// What the window's box says of the arguments.
std::string messageFor(const std::vector<fs::path>& arguments) {
    try {
        dataFolderOf(arguments);
    } catch (const StartupError& error) {
        return error.boxText();
    }
    return "no error";
}

std::string quoted(const fs::path& path) {
    const std::u8string text = path.u8string();
    return '"' + std::string(text.begin(), text.end()) + '"';
}

TEST_F(DataFolder, EachFormOfTheArgumentNamesItsDataFolder) {
    const fs::path real = fs::canonical(data());
    const struct {
        fs::path argument;
        fs::path folder;
    } cases[] = {
        {data(), real},
        {data() / "backup", real},
        {data() / "backup" / "", real},  // a folder dropped with its trailing separator
        {data() / "backup" / "ridings_data.vtq", real},
        {data() / "ridings_data.vtq", real},  // what Convert/Save wrote beside backup
        {data() / "backup" / "RIDINGS.VTQ", real},
        {data() / "backup" / ".." / "backup", real},
        // A data folder that happens to be called backup is itself, not its parent's.
        {scratch_ / "backup", fs::canonical(scratch_ / "backup")},
        {scratch_ / "backup" / "backup", fs::canonical(scratch_ / "backup")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf({c.argument}), c.folder) << c.argument;
    }
    EXPECT_EQ(folderOf({}), std::nullopt);
}

TEST_F(DataFolder, ARelativePathIsTakenFromTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(scratch_.path());
    const std::optional<fs::path> folder = folderOf({kData / "backup"});
    fs::current_path(before);
    EXPECT_EQ(folder, fs::canonical(data()));
}

// On a terminal the same refusal comes after the program's name: "datachanger: cannot open ...".
TEST_F(DataFolder, ATerminalGetsTheRefusalAfterTheProgramsName) {
    try {
        const std::vector<fs::path> arguments{scratch_ / "nowhere"};
        dataFolderOf(arguments);
        ADD_FAILURE() << "taken";
    } catch (const StartupError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot open " + quoted(scratch_ / "nowhere") +
                                                 ": there is no such file or folder.");
    }
}

TEST_F(DataFolder, EachBadArgumentIsNamedInItsMessage) {
    const fs::path missing = scratch_ / "nowhere";
    const fs::path notes = data() / "backup" / "notes.txt";
    const fs::path underAFile = data() / "ridings_data.vtq" / "backup";
    const struct {
        std::vector<fs::path> arguments;
        std::string message;
    } cases[] = {
        {{missing},
         "Data Changer cannot open " + quoted(missing) + ": there is no such file or folder."},
        {{underAFile},
         "Data Changer cannot open " + quoted(underAFile) + ": there is no such file or folder."},
        {{""}, "Data Changer cannot open \"\": there is no such file or folder."},
        {{notes},
         "Data Changer cannot open " + quoted(notes) +
             ": it is neither a data folder nor a .vtq data file."},
        {{data(), data() / "backup"},
         "Data Changer opens one data folder or .vtq file; it was given 2."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageFor(c.arguments), c.message);
    }
}

TEST_F(DataFolder, EnteringItMakesItTheWorkingFolderAndABadOneChangesNothing) {
    const fs::path before = fs::current_path();
    enterDataFolder(std::vector<fs::path>{});
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_THROW(enterDataFolder(std::vector<fs::path>{scratch_ / "nowhere"}), StartupError);
    EXPECT_EQ(fs::current_path(), before);

    enterDataFolder(std::vector<fs::path>{data() / "backup" / "ridings_data.vtq"});
    const fs::path entered = fs::current_path();
    fs::current_path(before);
    EXPECT_EQ(entered, fs::canonical(data()));
}

// A data folder deeper than Windows' old limit of 260 characters. Windows enters it where the
// LongPathsEnabled policy is on (the program's manifest says it can), as Wine does; where the
// policy is off, the program names the folder in its message ("File name too long").
TEST_F(DataFolder, ADataFolderDeeperThan260CharactersIsEntered) {
    fs::path deep = data();
    for (char letter = 'a'; letter < 'g'; ++letter) {
        deep /= std::string(50, letter);
    }
    ASSERT_GT(deep.native().size(), 300U);
    test_support::writeFile(deep / "backup" / "ridings_data.vtq", "deep\n");
    const fs::path before = fs::current_path();
    enterDataFolder(std::vector<fs::path>{deep / "backup"});
    const std::string source = test_support::readFile("backup/ridings_data.vtq");
    fs::current_path(before);
    EXPECT_EQ(source, "deep\n");
}

#ifndef _WIN32
// A link is followed to what it names: a link to the backup folder names its data folder.
TEST_F(DataFolder, ALinkNamesTheDataFolderOfWhatItLinksTo) {
    fs::create_directory_symlink(data() / "backup", scratch_ / "latest");
    fs::create_symlink(data() / "backup" / "ridings_data.vtq", scratch_ / "ridings.vtq");
    fs::create_symlink(scratch_ / "gone", scratch_ / "dangling");
    EXPECT_EQ(folderOf({scratch_ / "latest"}), fs::canonical(data()));
    EXPECT_EQ(folderOf({scratch_ / "ridings.vtq"}), fs::canonical(data()));
    EXPECT_EQ(messageFor({scratch_ / "dangling"}), "Data Changer cannot open " +
                                                       quoted(scratch_ / "dangling") +
                                                       ": there is no such file or folder.");
}
#endif

}  // namespace
