// The language the program speaks: which one the user's settings choose, and a whole run of the
// window in French, whose files are the bytes an English run writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "accessible_names.h"
#include "command_line.h"
#include "data_folder.h"
#include "form_design.h"
#include "form_layout.h"
#include "option_table.h"
#include "party_names.h"
#include "processing/roster.h"
#include "processing/text/translation.h"
#include "recording_controls.h"
#include "scratch_files.h"
#include "tform1.h"
#include "user_language.h"

namespace {

using processing::Language;

const Language kFrench = Language::named("fr").value();

// A language for the scope's length, a failed assertion's early return included; English again
// after it, for the tests that follow.
class InLanguage {
  public:
    explicit InLanguage(Language language) { processing::setLanguage(language); }
    ~InLanguage() { processing::setLanguage(processing::kEnglish); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

class InFrench : public InLanguage {
  public:
    InFrench() : InLanguage(kFrench) {}
};

TEST(UserLanguage, LinuxFollowsGettextsOrder) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {"", "", "", "", processing::kEnglish},
        {"", "", "", "fr_CA.UTF-8", kFrench},
        {"", "", "", "fr", kFrench},
        {"", "", "", "fr_FR@euro", kFrench},
        {"", "", "", "en_CA.UTF-8", processing::kEnglish},
        {"", "", "", "de_DE.UTF-8", processing::kEnglish},
        {"", "", "fr_FR.UTF-8", "en_CA.UTF-8", kFrench},
        {"", "en_CA.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8", processing::kEnglish},
        {"", "fr_BE.UTF-8", "", "en_CA.UTF-8", kFrench},
        // LANGUAGE comes first: the first language the program has wins.
        {"de:fr", "", "", "de_DE.UTF-8", kFrench},
        {"fr_CA:en", "", "", "en_CA.UTF-8", kFrench},
        {"en:fr", "", "", "fr_CA.UTF-8", processing::kEnglish},
        {"de:es", "", "", "fr_CA.UTF-8", processing::kEnglish},
        // ... but not in the C locale, whose messages are the program's own.
        {"fr", "C", "", "", processing::kEnglish},
        {"fr", "C.UTF-8", "", "fr_CA.UTF-8", processing::kEnglish},
        {"fr", "POSIX", "", "", processing::kEnglish},
        {"fr", "", "", "", processing::kEnglish},
        {"", "C.UTF-8", "", "fr_CA.UTF-8", processing::kEnglish},
        // "fr" names the language; "fry" (Frisian) and "frr" do not.
        {"", "", "", "fry_NL.UTF-8", processing::kEnglish},
        {"frr:fr", "", "", "de_DE.UTF-8", kFrench},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageOfLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
    }
}

TEST(UserLanguage, WindowsFollowsTheDisplayLanguage) {
    EXPECT_EQ(languageOfWindowsLanguage(0x0C0C), kFrench);               // fr-CA
    EXPECT_EQ(languageOfWindowsLanguage(0x040C), kFrench);               // fr-FR
    EXPECT_EQ(languageOfWindowsLanguage(0x100C), kFrench);               // fr-CH
    EXPECT_EQ(languageOfWindowsLanguage(0x1009), processing::kEnglish);  // en-CA
    EXPECT_EQ(languageOfWindowsLanguage(0x0407), processing::kEnglish);  // de-DE
    EXPECT_EQ(languageOfWindowsLanguage(0x0C00 | 0x0C), kFrench);
    EXPECT_EQ(languageOfWindowsLanguage(0x008C), processing::kEnglish);  // Alsatian, not French
}

// The culture a screen reader is told the texts are in: the user's own French or English where
// the display language is one, else Canada's.
TEST(UserLanguage, TheTextsLanguageForAssistiveTechnology) {
    const struct {
        Language texts;
        unsigned short user, expected;
    } cases[] = {
        {kFrench, 0x0C0C, 0x0C0C},               // fr-CA
        {kFrench, 0x040C, 0x040C},               // fr-FR keeps France
        {kFrench, 0x0409, 0x0C0C},               // an en-US user, French forced: fr-CA
        {processing::kEnglish, 0x0409, 0x0409},  // en-US
        {processing::kEnglish, 0x0809, 0x0809},  // en-GB
        {processing::kEnglish, 0x0407, 0x1009},  // de-DE: the texts are English, en-CA
        {processing::kEnglish, 0x0C0C, 0x1009},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowsLanguageOfTexts(c.texts, c.user), c.expected) << std::hex << c.user;
    }
}

TEST(PartyCaptions, AreTheRostersInEnglishAndTheirOwnInFrench) {
    EXPECT_EQ(partyCaption(3), "Bloc Qu\u00e9b\u00e9cois");
    const InFrench french;
    EXPECT_EQ(partyCaption(0), "Lib\u00e9ral");
    EXPECT_EQ(partyCaption(2), "N\u00e9o-d\u00e9mocrate");
    EXPECT_EQ(partyCaption(3), "Bloc Qu\u00e9b\u00e9cois");
    EXPECT_EQ(partyCaption(12), "Ind\u00e9pendant");
    EXPECT_EQ(accessible_names::shareField(ShareColumn::Wanted, 0),
              "Lib\u00e9ral, part souhait\u00e9e");
    EXPECT_EQ(accessible_names::total(ShareColumn::Current), "Total, part actuelle");
    // The scripted run takes a party by its French caption too, and by its English one.
    EXPECT_EQ(partyNamed("lib\u00e9ral"), 0);
    EXPECT_EQ(partyNamed("Liberal"), 0);
    EXPECT_EQ(partyNamed("N\u00c9O-D\u00c9MOCRATE"), 2);
}

// The buttons' access keys differ from one another in each language, and Calculate's and
// Convert/Save's are the same in every language (Alt+C, Alt+S): a bilingual team's keys do the
// same thing whichever language the program speaks.
TEST(ButtonCaptions, HaveAccessKeysOfTheirOwnInEachLanguage) {
    const auto keysIn = [](Language language) {
        const InLanguage inLanguage(language);
        std::vector<char> keys;
        for (const form_design::ButtonDesign& button : form_design::kButtons) {
            const std::string_view caption = form_design::buttonCaption(button);
            const std::size_t ampersand = caption.find('&');
            EXPECT_NE(ampersand, std::string_view::npos) << caption;
            keys.push_back(ampersand == std::string_view::npos
                               ? '\0'
                               : static_cast<char>(std::tolower(caption[ampersand + 1])));
        }
        return keys;
    };
    for (const Language language : Language::all()) {
        std::vector<char> keys = keysIn(language);
        EXPECT_EQ(keys[0], 'c');  // Button3, Calculate
        EXPECT_EQ(keys[1], 's');  // Button2, Convert/Save
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    }
    const InFrench french;
    EXPECT_EQ(form_layout::shownCaption(form_design::buttonCaption(form_design::kButtons[1])),
              "Enregistrer");
}

// The help as GNU tools write theirs, in each language: every line within 80 columns, counted in
// characters; what an option does in its own column, or on the next line where its names are
// too wide for it.
TEST(Help, FitsATerminalInEachLanguage) {
    for (const Language language : Language::all()) {
        const InLanguage inLanguage(language);
        std::istringstream help(helpText());
        std::vector<std::string> lines;
        for (std::string line; std::getline(help, line);) {
            const auto columns = std::ranges::count_if(
                line, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; });
            EXPECT_LE(columns, 80) << line;
            lines.push_back(line);
        }
        for (const OptionEntry& option : kOptions) {
            if (!option.takesValue()) {
                continue;
            }
            const std::string names = std::string(option.longName) + ' ' +
                                      std::string(processing::translated(option.value));
            const auto line = std::ranges::find_if(lines, [&](const std::string& text) {
                return text.starts_with("  " + std::string(names));
            });
            ASSERT_NE(line, lines.end()) << names;
            const std::string after = line->substr(2 + names.size());
            // Its own line, or spaces to the column; the column counted in characters.
            const auto width = static_cast<std::size_t>(std::ranges::count_if(
                names, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
            EXPECT_TRUE(after.empty() || after.find_first_not_of(' ') == 18 - width) << *line;
        }
    }
}

// A quoted path or value takes the language's own quotation marks: the catalogue's, with
// no-break spaces inside in French; the path's bytes as they are.
TEST(QuotedPath, TakesTheLanguagesQuotationMarks) {
    const std::filesystem::path path(u8"donn\u00e9es/new.txt");
    EXPECT_EQ(quotedPath(path), "\"donn\u00e9es/new.txt\"");
    const InFrench french;
    EXPECT_EQ(quotedPath(path), "\u00ab\u00a0donn\u00e9es/new.txt\u00a0\u00bb");
}

// Load, Calculate, Convert/Save and a failure, in French: the log, the boxes and what a screen
// reader is told; the files are the English run's bytes.
TEST(FrenchForm, SpeaksFrenchAndWritesTheBytesAnEnglishRunWrites) {
    const std::string source =
        "Liberal\r\n600\r\n// a comment\r\nBloc Qu\xE9"
        "b\xE9"
        "cois\r\n400\r\n";
    std::vector<std::string> written;
    for (const Language language : {processing::kEnglish, kFrench}) {
        const InLanguage inLanguage(language);
        test_support::ScratchFolder folder;
        test_support::writeFile(folder / "backup" / "ridings_data.vtq", source);
        RecordingControls controls;
        TForm1 form(controls, "Datachanger", folder.path());
        controls.attach(form);
        form.FormCreate();
        const bool french = language == kFrench;
        controls.expectBox(BoxKind::Information, "Datachanger",
                           french ? "Fichier charg\u00e9" : "File Loaded");
        form.Button1Click();
        form.Button3Click();
        controls.type(ShareColumn::Wanted, 0, "3000");
        controls.expectBox(BoxKind::Information, "Datachanger", french ? "Termin\u00e9." : "Done.");
        form.Button2Click();
        for (const char* name : {"new.txt", "ridings_data.vtq"}) {
            written.push_back(test_support::readFile(folder / name));
        }
        if (french) {
            EXPECT_EQ(controls.log, (std::vector<std::string>{
                                        "Lecture de ridings_data.vtq...",
                                        "Termin\u00e9.",
                                        "Compression des donn\u00e9es et copie dans new.txt...",
                                        "Termin\u00e9.",
                                        "Calcul des totaux des partis...",
                                        "Termin\u00e9.",
                                        "Calcul des votes par 10\u00a0000...",
                                        "Termin\u00e9.",
                                        "Calcul des ratios...",
                                        "Ratio 0\u00a0: 0.5",
                                        "Ratio 1\u00a0: 1",
                                        "Ratio 2\u00a0: 1",
                                        "Ratio 3\u00a0: 1",
                                        "Ratio 4\u00a0: 1",
                                        "Ratio 5\u00a0: 1",
                                        "Ratio 6\u00a0: 1",
                                        "Ratio 7\u00a0: 1",
                                        "Ratio 8\u00a0: 1",
                                        "Ratio 9\u00a0: 1",
                                        "Ratio 10\u00a0: 1",
                                        "Ratio 11\u00a0: 1",
                                        "Ratio 12\u00a0: 1",
                                        "Termin\u00e9.",
                                        "Cr\u00e9ation du nouveau ridings_data.vtq...",
                                        "Termin\u00e9."}));
            ASSERT_FALSE(controls.spoken.empty());
            EXPECT_EQ(controls.spoken.front(),
                      "datachanger.pass: Parts calcul\u00e9es. Total 10000.");
            controls.expectBox(BoxKind::Error, "Datachanger", "Fichier introuvable.");
            std::filesystem::remove(folder / "new.txt");
            form.Button3Click();
        }
        for (const std::string& problem : controls.problems()) {
            ADD_FAILURE() << problem;
        }
    }
    ASSERT_EQ(written.size(), 4U);
    EXPECT_EQ(written[2], written[0]);
    EXPECT_EQ(written[3], written[1]);
}

}  // namespace
