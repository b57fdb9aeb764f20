// What the language rule chooses, for the test that adds a language to a copy of the tree
// (third_language.py): the language of the environment (Linux's rule) or of a Windows display
// language, the Windows language its texts are told to be in, and texts in that language.
//
//   language_probe [--windows LANGID] [CONTEXT|]ENGLISH...
//
// prints the language's code and, for a Windows LANGID, the texts' LANGID, then each text.
// "party|Liberal" is the text Liberal in the context party.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "processing/text/translation.h"
#include "user_language.h"

int main(int argc, char** argv) {
    int next = 1;
    std::string_view windows;
    if (argc > next + 1 && std::string_view(argv[next]) == "--windows") {
        windows = argv[next + 1];
        next += 2;
    }
    if (windows.empty()) {
        processing::setLanguage(languageOfEnvironment());
        std::cout << processing::currentLanguage().code() << '\n';
    } else {
        unsigned short languageId = 0;
        std::from_chars(windows.data(), windows.data() + windows.size(), languageId, 16);
        processing::setLanguage(languageOfWindowsLanguage(languageId));
        const unsigned short ofTexts =
            windowsLanguageOfTexts(processing::currentLanguage(), languageId);
        char hex[8] = {};
        std::to_chars(hex, hex + sizeof hex - 1, ofTexts, 16);
        std::cout << processing::currentLanguage().code() << " 0x" << hex << '\n';
    }
    for (; next < argc; ++next) {
        const std::string_view text = argv[next];
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            std::cout << processing::translated(text) << '\n';
        } else {
            std::cout << processing::translated(text.substr(0, bar), text.substr(bar + 1)) << '\n';
        }
    }
    return 0;
}
