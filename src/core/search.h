// The search: one forward walk over the catalogue in ascending entry ID
// order, with find first and find next on top of it. Plain C++; the search
// window owns one SearchState and only wires its answers to the screen.
//
// Everything here is cp1252 bytes, like the catalogue. Matching ignores the
// case of the 26 ASCII letters and of nothing else: "ç" does not find "Ç".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velumar::core {

// The cursor before the first entry (the next walk begins at 101) and past
// the last one (the end was reached).
inline constexpr std::int32_t SearchCursorStart = 100;
inline constexpr std::int32_t SearchCursorEnd = 863;

// Upper-case a to z (0x61-0x7A) and leave every other byte alone, the
// accented letters of cp1252 included.
char FoldAscii(char c);
std::string FoldAscii(std::string_view text);

// Whether `needle` occurs in `haystack` as one contiguous run of bytes once
// both are folded. An empty needle occurs everywhere.
bool ContainsFolded(std::string_view haystack, std::string_view needle);

// What the user typed, as the search sees it. Text that holds a character
// cp1252 cannot express is still text (the buttons act on it) but occurs in
// no entry, so it walks to the end without a match.
class SearchText {
public:
    SearchText() = default;
    // cp1252 bytes as typed, blanks at either end included.
    explicit SearchText(std::string_view cp1252) : bytes_(cp1252) {}
    // From a conversion that may have failed (nullopt: not expressible).
    static SearchText FromConversion(const std::optional<std::string>& cp1252);

    bool Empty() const { return expressible_ && bytes_.empty(); }
    bool Matches(std::string_view entry) const;

private:
    std::string bytes_;
    bool expressible_ = true;
};

enum class SearchOutcome {
    Nothing,     // a guard held or the text was empty: nothing changed
    Match,       // stopped on an entry: show it
    EndReached,  // walked past the last entry: show the end notice
};

// The two ways of walking, each with its own end notice.
enum class SearchWalk { First, Next };

struct SearchResult {
    SearchOutcome Outcome = SearchOutcome::Nothing;
    std::int32_t Id = 0;         // Match: the entry found
    std::string_view Path;       // Match: the category path to show (cp1252)
    SearchWalk Walk = SearchWalk::First;  // the walk that gave this result
};

// The text of an entry ID, empty where the ID holds none. The catalogue's
// EntryText unless a test hands in a fixture.
using EntryLookup = std::function<std::string_view(std::int32_t)>;

struct SearchState {
    // The entry ID examined last; SearchCursorStart before a walk,
    // SearchCursorEnd once the end was reached.
    std::int32_t SearchCursor = SearchCursorStart;
    // Where find first last stopped on a match; 0 for none since Reset().
    std::int32_t LastFirstHit = 0;
    // The path shown with the last match; kept when a match has no path.
    std::string_view MatchPath;

    SearchState();
    explicit SearchState(EntryLookup lookup);

    // The window was shown: the next walk of either button starts at 101.
    void Reset();

    // Does nothing while the cursor still stands on its own last match, or
    // for empty text; otherwise walks from the first entry. A match is
    // remembered in LastFirstHit.
    SearchResult FindFirst(const SearchText& text);
    // Does nothing once the end was reached, or for empty text; otherwise
    // walks on after the cursor.
    SearchResult FindNext(const SearchText& text);

private:
    SearchResult WalkOn(const SearchText& text, SearchWalk walk);
    EntryLookup lookup_;
};

}  // namespace velumar::core
