#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace processing {

// One of the thirteen parties the program knows. The key is the exact Windows-1252 text of the
// party-name line in a district data file and also the caption shown beside the party's fields.
struct Party {
    std::string_view key;
    std::string_view oldShareField;  // left column: votes per 10,000 found by the tally
    std::string_view newShareField;  // right column: votes per 10,000 wanted by the operator
    std::string_view label;
};

inline constexpr int kPartyCount = 13;

// Every per-party array in the program is indexed by the position in this table.
inline constexpr std::array<Party, kPartyCount> kRoster{{
    {"Liberal", "Lib", "NLib", "Label1"},
    {"Conservative", "Con", "NCon", "Label2"},
    {"New Democratic", "NDP", "NNDP", "Label3"},
    {"Bloc Qu\xE9"
     "b\xE9"
     "cois",
     "Bloc", "NBloc", "Label4"},
    {"Green", "Green", "NGreen", "Label5"},
    {"Marijuana", "Marijuana", "NMarijuana", "Label6"},
    {"Christian Heritage", "CHP", "NCHP", "Label7"},
    {"Marxist-Leninist", "MLP", "NMLP", "Label8"},
    {"Canadian Action", "CAP", "NCAP", "Label9"},
    {"Progressive Canadian", "PCP", "NPCP", "Label10"},
    {"Communist", "Communist", "NCommunist", "Label11"},
    {"Libertarian", "Libertarian", "NLibertarian", "Label12"},
    {"Independent", "Ind", "NInd", "Label13"},
}};

// The roster position of the party whose key equals the whole line, byte for byte.
std::optional<int> findParty(std::string_view line);

}  // namespace processing
