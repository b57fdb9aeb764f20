#include "party_names.h"

#include <string>

#include "data_folder.h"
#include "form_design.h"
#include "processing/errors.h"
#include "processing/text/integer_text.h"
#include "processing/text/text_encoding.h"

namespace {

// The name with its capital letters made small: A to Z, and À to Þ (but ×) of Latin-1, whose
// small letters are 32 code points further on (in UTF-8, the same lead byte and a second byte
// 32 higher).
std::string folded(std::string_view name) {
    std::string text(name);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'A' && byte <= 'Z') {
            text[i] = static_cast<char>(byte + 32);
        } else if (byte == 0xC3 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                text[++i] = static_cast<char>(next + 32);
            }
        }
    }
    return text;
}

// "Lib, Con, ... and Ind".
std::string fieldNames() {
    std::string names;
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (party > 0) {
            names += party + 1 < processing::kPartyCount ? ", " : " and ";
        }
        names += partyFieldName(party);
    }
    return names;
}

}  // namespace

std::string partyCaption(int party) {
    return processing::windows1252ToUtf8(processing::kRoster[party].key);
}

std::int32_t wantedShare(const std::string& text, const std::string& where) {
    try {
        return processing::shareValue(text);
    } catch (const processing::EConvertError& error) {
        throw StartupError(where + ": " + processing::errorReportText(error.what()));
    }
}

std::string_view partyFieldName(int party) {
    return form_design::kPartyRows[party].currentShareField;
}

int partyNamed(std::string_view name) {
    const std::string wanted = folded(name);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(partyFieldName(party)) || wanted == folded(partyCaption(party))) {
            return party;
        }
    }
    const std::string quoted = "\"" + std::string(name) + "\"";
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(form_design::kPartyRows[party].wantedShareField)) {
            throw StartupError(
                quoted + " is the field of " + partyCaption(party) +
                "'s wanted share; name the party: " + std::string(partyFieldName(party)) + " or " +
                partyCaption(party) + ".");
        }
    }
    if (wanted == folded(form_design::kCurrentTotalName) ||
        wanted == folded(form_design::kWantedTotalName) ||
        wanted == folded(form_design::kTotalsCaption)) {
        throw StartupError(quoted + " is a column's total, which follows from the parties' " +
                           "shares; name a party: " + fieldNames() + ".");
    }
    throw StartupError("Data Changer knows no party " + quoted + "; the parties are " +
                       fieldNames() + ", or their names as the window shows them.");
}
