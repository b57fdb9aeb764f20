#include "processing/roster.h"

namespace processing {

std::optional<int> findParty(std::string_view line) {
    for (int index = 0; index < kPartyCount; ++index) {
        if (kRoster[index].key == line) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace processing
