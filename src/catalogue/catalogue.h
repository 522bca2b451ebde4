// The built-in catalogue of greetings and thoughts, and the table that ties
// each node of the category tree to its block of entry IDs.
//
// All text here is Windows code page 1252 bytes: the search and the screen
// both work from those bytes. No Qt in this folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velumar::catalogue {

inline constexpr std::int32_t FirstEntryId = 101;
inline constexpr std::int32_t LastEntryId = 862;

// One row of the category table. A group node ("Natal", "Pensamentos", ...)
// has no entries of its own: First and Last are 0 there.
struct CategoryRow {
    std::string_view Path;  // cp1252, e.g. "Pensamentos \\ Vida"
    std::int32_t First;
    std::int32_t Last;
    constexpr bool IsGroup() const { return First == 0; }
};

// The 54 rows, in tree order (which is also ascending ID order).
std::span<const CategoryRow> CategoryTable();

// The text stored under an ID, or the empty text where the ID holds none
// (0, negative, a gap between blocks, above the last). Never fails.
std::string_view EntryText(std::int32_t id);

// What CategoryRangeOf answers for a path that has a row.
struct CategoryRange {
    bool Group;          // a group node: First and Last are 0
    std::int32_t First;
    std::int32_t Last;
};

// Exact, byte-for-byte match of the whole path; nullopt where no row matches.
std::optional<CategoryRange> CategoryRangeOf(std::string_view path);

// The path of the category row whose range holds the ID; never a group.
std::optional<std::string_view> CategoryPathOf(std::int32_t id);

}  // namespace velumar::catalogue
