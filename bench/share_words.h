#pragma once

// The wanted shares the pass drivers (bench_passes, the power-cut test's driver) take on their
// command lines: "FIELD=SHARE" words, as the scripted run's --share takes a party by its share
// field ("Lib=4000"). The parties not named keep their current shares.
#include <optional>
#include <string_view>

#include "processing/passes.h"
#include "processing/roster.h"
#include "processing/text/integer_text.h"

namespace bench {

// `shares` with those the words give; nullopt where a word names no party's field. A share that
// is no integer throws EConvertError, as the window's field does.
inline std::optional<processing::PartyShares> withShareWords(processing::PartyShares shares,
                                                             char* const* words, int count) {
    for (int word = 0; word < count; ++word) {
        const std::string_view text = words[word];
        const std::size_t equals = text.find('=');
        int party = 0;
        while (party < processing::kPartyCount &&
               processing::kRoster[party].currentShareField != text.substr(0, equals)) {
            ++party;
        }
        if (equals == std::string_view::npos || party == processing::kPartyCount) {
            return std::nullopt;
        }
        shares[party] = processing::shareValue(text.substr(equals + 1));
    }
    return shares;
}

}  // namespace bench
