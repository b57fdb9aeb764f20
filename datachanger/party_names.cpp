#include "party_names.h"

#include <array>
#include <string>

#include "data_folder.h"
#include "form_design.h"
#include "processing/errors.h"
#include "processing/text/integer_text.h"
#include "processing/text/translation.h"

namespace {

using processing::filled;
using processing::toTranslate;
using processing::translated;

// The parties' captions in English, in roster order: the data file's keys as text. Each
// language has its own, as short as these (a caption stands beside the share fields).
constexpr std::array<std::string_view, processing::kPartyCount> kCaptions{
    toTranslate("party", "Liberal"),
    toTranslate("party", "Conservative"),
    toTranslate("party", "New Democratic"),
    toTranslate("party", "Bloc Québécois"),
    toTranslate("party", "Green"),
    toTranslate("party", "Marijuana"),
    toTranslate("party", "Christian Heritage"),
    toTranslate("party", "Marxist-Leninist"),
    toTranslate("party", "Canadian Action"),
    toTranslate("party", "Progressive Canadian"),
    toTranslate("party", "Communist"),
    toTranslate("party", "Libertarian"),
    toTranslate("party", "Independent"),
};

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
    for (int party = 0; party + 1 < processing::kPartyCount; ++party) {
        names += (party > 0 ? ", " : "") + std::string(partyFieldName(party));
    }
    // TRANSLATORS: the last of a list after the others: "Lib, Con, ... and Ind".
    return filled(translated("{1} and {2}"), {names, partyFieldName(processing::kPartyCount - 1)});
}

}  // namespace

std::string partyCaption(int party) {
    return std::string(translated("party", kCaptions[party]));
}

std::int32_t wantedShare(const std::string& text, const std::string& where) {
    try {
        return processing::shareValue(text);
    } catch (const processing::EConvertError& error) {
        // TRANSLATORS: what could not be taken, then why: "--share Lib=x: 'x' is not ...".
        throw StartupError(
            filled(translated("{1}: {2}"), {where, processing::errorReportText(error.what())}));
    }
}

std::string_view partyFieldName(int party) {
    return form_design::kPartyRows[party].currentShareField;
}

int partyNamed(std::string_view name) {
    const std::string wanted = folded(name);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(partyFieldName(party)) || wanted == folded(kCaptions[party]) ||
            wanted == folded(partyCaption(party))) {
            return party;
        }
    }
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(form_design::kPartyRows[party].wantedShareField)) {
            throw StartupError(filled(
                translated("\"{1}\" is the field of {2}'s wanted share; name the party: {3} or "
                           "{2}."),
                {name, partyCaption(party), partyFieldName(party)}));
        }
    }
    if (wanted == folded(form_design::kCurrentTotalName) ||
        wanted == folded(form_design::kWantedTotalName) ||
        wanted == folded(form_design::kTotalsCaption) ||
        wanted == folded(form_design::totalsCaption())) {
        throw StartupError(filled(translated("\"{1}\" is a column's total, which follows from "
                                             "the parties' shares; name a party: {2}."),
                                  {name, fieldNames()}));
    }
    throw StartupError(filled(translated("Data Changer knows no party \"{1}\"; the parties are "
                                         "{2}, or their names as the window shows them."),
                              {name, fieldNames()}));
}
