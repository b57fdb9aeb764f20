#include "party_names.h"

#include <algorithm>
#include <string>

#include "data_folder.h"
#include "processing/errors.h"
#include "processing/roster.h"
#include "processing/text/integer_text.h"
#include "processing/text/translation.h"

namespace {

using processing::filled;
using processing::translated;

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

// Whether a folded name is the caption, in any language the program speaks, whatever the one it
// speaks now: a script written for one runs in a job that has another, or none.
bool isCaptionOf(const std::string& wanted, std::string_view context, std::string_view caption) {
    return std::ranges::any_of(processing::Language::all(), [&](processing::Language language) {
        return wanted == folded(processing::translatedIn(language, context, caption));
    });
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
    return std::string(translated("party", processing::kRoster[party].caption));
}

std::int32_t wantedShare(const std::string& text, const std::string& where) {
    std::string reason;
    try {
        const std::int32_t share = processing::shareValue(text);
        // The window takes a negative wanted share and writes negative counts with it; a script
        // is refused one, which is never what it means.
        if (share >= 0) {
            return share;
        }
        // TRANSLATORS: {1} is the share as it was typed, "-5".
        reason = filled(translated("a share is a whole number from 0, not {1}."),
                        {processing::decimalText(share)});
    } catch (const processing::EConvertError& error) {
        reason = processing::errorReportText(error.what());
    }
    // TRANSLATORS: what could not be taken, then why: "--share Lib=x: 'x' is not ...".
    throw StartupError(filled(translated("refused value", "{1}: {2}"), {where, reason}));
}

std::string_view partyFieldName(int party) {
    return processing::kRoster[party].currentShareField;
}

int partyNamed(std::string_view name) {
    const std::string wanted = folded(name);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(partyFieldName(party)) ||
            isCaptionOf(wanted, "party", processing::kRoster[party].caption)) {
            return party;
        }
    }
    for (int party = 0; party < processing::kPartyCount; ++party) {
        if (wanted == folded(processing::kRoster[party].wantedShareField)) {
            throw StartupError(filled(
                translated("\"{1}\" is the field of {2}'s wanted share; name the party: {3} or "
                           "{2}."),
                {name, partyCaption(party), partyFieldName(party)}));
        }
    }
    const processing::TotalsRow& totals = processing::kTotals;
    if (wanted == folded(totals.currentShareField) || wanted == folded(totals.wantedShareField) ||
        isCaptionOf(wanted, "", totals.caption)) {
        throw StartupError(filled(translated("\"{1}\" is a column's total, which follows from "
                                             "the parties' shares; name a party: {2}."),
                                  {name, fieldNames()}));
    }
    throw StartupError(
        filled(translated("there is no party \"{1}\"; the parties are {2}, or their "
                          "names as the window shows them, in any of its languages."),
               {name, fieldNames()}));
}
