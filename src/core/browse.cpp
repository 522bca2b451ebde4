/*
 * Keeps a cursor over one category's id range: Choose sets the bounds, and Next and Prev move id
 * and position together between them.
 */
#include "core/browse.h"

#include "catalogue/catalogue.h"

namespace velumar::core {

void BrowseState::Choose(std::string_view path) {
    Position = 0;
    auto range = catalogue::CategoryRangeOf(path);
    if (range && !range->Group) {
        CurrentId = range->First;
        LastId = range->Last;
    } else {
        // Every tree node has a row, so only group nodes get here.
        CurrentId = 0;
        LastId = 0;
        // The shared increment below turns this into 0, while a category starts at 1.
        Position = -1;
    }
    Position += 1;
    FirstId = CurrentId;
}

bool BrowseState::Next() {
    // With all ids 0 this holds at once, so a group node cannot step.
    if (CurrentId == LastId)
        return false;
    ++CurrentId;
    ++Position;
    return true;
}

bool BrowseState::Prev() {
    if (CurrentId == FirstId)
        return false;
    --CurrentId;
    --Position;
    return true;
}

std::string BrowseStatusText(std::string_view path, std::int32_t position) {
    std::string s;
    s.reserve(path.size() + 16);
    s += ' ';
    s += path;
    s += ":  ";
    s += std::to_string(position);
    return s;
}

}  // namespace velumar::core
