// Search texts taken from the catalogue itself, so that tests and
// benchmarks follow its wording wherever it goes.
#pragma once

#include "catalogue/catalogue.h"
#include "core/search.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velumar::testing {

// The shortest piece (at least six bytes) of entry `id`'s text that no other
// entry holds once folded; `wanted`, when given, must accept the piece.
// Empty when there is none.
inline std::string UniquePiece(std::int32_t id,
                               const std::function<bool(std::string_view)>& wanted = {}) {
    const std::string_view text = catalogue::EntryText(id);
    for (std::size_t len = 6; len <= text.size(); ++len)
        for (std::size_t pos = 0; pos + len <= text.size(); ++pos) {
            const std::string_view piece = text.substr(pos, len);
            if (wanted && !wanted(piece))
                continue;
            bool elsewhere = false;
            for (std::int32_t other = catalogue::FirstEntryId; other <= catalogue::LastEntryId && !elsewhere;
                 ++other)
                elsewhere = other != id && core::ContainsFolded(catalogue::EntryText(other), piece);
            if (!elsewhere)
                return std::string(piece);
        }
    return {};
}

}  // namespace velumar::testing
