#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The parties' captions, and the names by which the scripted run takes a party (UTF-8): its
// field name ("Lib", "NDP") or its caption in any of the program's languages ("Liberal",
// "Libéral", "Bloc Québécois"), whatever the language it speaks, whole, in any case, accented
// capitals too (É and é alike).

// The roster position of the party so named. Throws StartupError (data_folder.h) for any other
// name, saying what the parties are; a wanted share's field ("NLib") or a total ("Tot") is
// refused with the name to use.
int partyNamed(std::string_view name);

// The name the scripted run prints for a party: its field name.
std::string_view partyFieldName(int party);

// The party's caption, as the window shows it in the program's language (UTF-8).
std::string partyCaption(int party);

// The value of a wanted share given as text, taken as the window's field takes it ("$FA0" is
// 4000), but from 0 only. Throws StartupError for a text that is no integer or a negative one,
// its message after `where` ("--share Lib=x").
std::int32_t wantedShare(const std::string& text, const std::string& where);
