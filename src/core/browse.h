// Browsing within one category: the state the tree's click and the spin
// button move. Plain C++; the main window owns one instance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velumar::core {

struct BrowseState {
    std::int32_t CurrentId = 0;
    std::int32_t FirstId = 0;
    std::int32_t LastId = 0;
    std::int32_t Position = 0;

    // A node was chosen: start its category afresh at its first entry, or
    // zero everything for a group node (or a path with no row).
    void Choose(std::string_view path);
    // One step forward / back; false (and no change) at the bound.
    bool Next();
    bool Prev();
};

// " " + path + ":  " + position, the status text of every browse step.
std::string BrowseStatusText(std::string_view path, std::int32_t position);

}  // namespace velumar::core
