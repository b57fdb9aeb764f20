// Writes the bash completion from its template, with the parties' field names of the roster in
// place of @DATACHANGER_PARTY_FIELDS@, so that it completes the names the program takes:
//
//   completion_party_fields TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "processing/roster.h"

namespace {

constexpr std::string_view kPlaceholder = "@DATACHANGER_PARTY_FIELDS@";

std::string partyFields() {
    std::string fields;
    for (const processing::Party& party : processing::kRoster) {
        fields += (fields.empty() ? "" : " ") + std::string(party.currentShareField);
    }
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: completion_party_fields TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t at = text.find(kPlaceholder);
    if (at == std::string::npos) {
        std::cerr << argv[1] << ": no " << kPlaceholder << " to replace\n";
        return 1;
    }
    text.replace(at, kPlaceholder.size(), partyFields());
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
