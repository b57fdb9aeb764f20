#pragma once

#include <string_view>

#include "processing/text/translation.h"

// The language the program speaks to its user: the user's language where the program has it
// (French for fr, fr_CA, fr_FR ...: Language::named()), English otherwise. One rule for the window
// and the command line, whatever the toolkit.

// On Linux, as gettext chooses: LANGUAGE, a list of languages separated by colons, unless the
// locale is C or POSIX; the first of them the program has wins (English among them), and none
// gives English. Without LANGUAGE, the locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set. Each value is the variable's, empty where it is not set.
processing::Language languageOfLocale(std::string_view language, std::string_view lcAll,
                                      std::string_view lcMessages, std::string_view lang);

// The same read from the program's environment.
processing::Language languageOfEnvironment();

// On Windows, the user's display language, as GetUserDefaultUILanguage gives it (a LANGID).
processing::Language languageOfWindowsLanguage(unsigned short languageId);

// The language the window's texts are in, as a Windows LANGID, for assistive technology to read
// them with the right voice (UI Automation's Culture): the user's own variant of that language
// where the display language is one (fr-FR for a user in France), the variant the texts are
// written in otherwise (po/languages: fr-CA, en-CA).
unsigned short windowsLanguageOfTexts(processing::Language language, unsigned short userLanguageId);
