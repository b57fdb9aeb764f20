#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "processing/text/translation.h"

namespace processing {

inline constexpr int kPartyCount = 13;

// One of the thirteen parties the program knows, by everything that names it: the caption
// beside its fields (English, UTF-8; each language's comes from the catalogue with the context
// "party"), the names of its two share fields and of its caption's label, and its key, the exact
// Windows-1252 text of the party-name line in a district data file, which is the English caption
// in that code page.
struct Party {
    std::string_view caption;
    std::string_view currentShareField;  // the left column: the share the tally found
    std::string_view wantedShareField;   // the right column: the current share's name after an N
    std::string_view label;
    std::string_view key;
};

// The row of totals below the parties', which names no party: no line is ever looked up as
// "Total".
struct TotalsRow {
    std::string_view caption;
    std::string_view currentShareField;
    std::string_view wantedShareField;
    std::string_view label;
};

namespace roster_detail {

struct PartyNames {
    std::string_view caption;
    std::string_view currentShareField;
    std::string_view wantedShareField;
    std::string_view label;
};

// The parties in roster order. Each language's caption is as short as the English one: it
// stands beside the share fields.
inline constexpr std::array<PartyNames, kPartyCount> kNames{{
    {toTranslate("party", "Liberal"), "Lib", "NLib", "Label1"},
    {toTranslate("party", "Conservative"), "Con", "NCon", "Label2"},
    {toTranslate("party", "New Democratic"), "NDP", "NNDP", "Label3"},
    {toTranslate("party", "Bloc Québécois"), "Bloc", "NBloc", "Label4"},
    {toTranslate("party", "Green"), "Green", "NGreen", "Label5"},
    {toTranslate("party", "Marijuana"), "Marijuana", "NMarijuana", "Label6"},
    {toTranslate("party", "Christian Heritage"), "CHP", "NCHP", "Label7"},
    {toTranslate("party", "Marxist-Leninist"), "MLP", "NMLP", "Label8"},
    {toTranslate("party", "Canadian Action"), "CAP", "NCAP", "Label9"},
    {toTranslate("party", "Progressive Canadian"), "PCP", "NPCP", "Label10"},
    {toTranslate("party", "Communist"), "Communist", "NCommunist", "Label11"},
    {toTranslate("party", "Libertarian"), "Libertarian", "NLibertarian", "Label12"},
    {toTranslate("party", "Independent"), "Ind", "NInd", "Label13"},
}};

// The keys' bytes, one after the other, and where each starts and ends.
struct Keys {
    std::array<char, 256> bytes{};
    std::array<std::size_t, kPartyCount + 1> starts{};
};

// The captions in Windows-1252: ASCII as it is, and the two-byte UTF-8 of U+00A0 to U+00FF as
// the one byte of the same value, where Windows-1252 and Latin-1 agree. A caption with any other
// character does not compile.
inline constexpr Keys kKeys = [] {
    Keys keys;
    std::size_t end = 0;
    for (int party = 0; party < kPartyCount; ++party) {
        keys.starts[party] = end;
        const std::string_view caption = kNames[party].caption;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            const auto byte = static_cast<unsigned char>(caption[i]);
            if (byte < 0x80) {
                keys.bytes[end++] = static_cast<char>(byte);
            } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < caption.size() &&
                       static_cast<unsigned char>(caption[i + 1]) >= (byte == 0xC2 ? 0xA0 : 0x80) &&
                       static_cast<unsigned char>(caption[i + 1]) <= 0xBF) {
                const auto next = static_cast<unsigned char>(caption[++i]);
                keys.bytes[end++] = static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
            } else {
                throw "a party caption with a character that is not in Latin-1";
            }
        }
    }
    keys.starts[kPartyCount] = end;
    return keys;
}();

}  // namespace roster_detail

// Every per-party array in the program is indexed by the position in this table.
inline constexpr std::array<Party, kPartyCount> kRoster = [] {
    std::array<Party, kPartyCount> roster{};
    for (int party = 0; party < kPartyCount; ++party) {
        const roster_detail::PartyNames& names = roster_detail::kNames[party];
        const std::size_t start = roster_detail::kKeys.starts[party];
        roster[party] = {names.caption, names.currentShareField, names.wantedShareField,
                         names.label,
                         std::string_view(roster_detail::kKeys.bytes.data() + start,
                                          roster_detail::kKeys.starts[party + 1] - start)};
    }
    return roster;
}();

// TRANSLATORS: the caption of the row of the share columns' totals.
inline constexpr TotalsRow kTotals{toTranslate("Total"), "Tot", "NTot", "Label15"};

}  // namespace processing
