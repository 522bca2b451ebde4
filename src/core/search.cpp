#include "core/search.h"

#include "catalogue/catalogue.h"

#include <algorithm>
#include <utility>

namespace velumar::core {

char FoldAscii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x61 && b <= 0x7A ? static_cast<char>(b - 0x20) : c;
}

std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

bool ContainsFolded(std::string_view haystack, std::string_view needle) {
    // Folding byte by byte as we compare is the same as comparing two
    // folded copies, without making them for every entry.
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return it != haystack.end() || needle.empty();
}

SearchText SearchText::FromConversion(const std::optional<std::string>& cp1252) {
    SearchText text;
    if (cp1252) {
        text.bytes_ = *cp1252;
    } else {
        text.expressible_ = false;
    }
    return text;
}

bool SearchText::Matches(std::string_view entry) const {
    return expressible_ && ContainsFolded(entry, bytes_);
}

SearchState::SearchState() : SearchState(EntryLookup(&catalogue::EntryText)) {}

SearchState::SearchState(EntryLookup lookup) : lookup_(std::move(lookup)) {}

void SearchState::Reset() {
    SearchCursor = SearchCursorStart;
    LastFirstHit = 0;
}

SearchResult SearchState::WalkOn(const SearchText& text, SearchWalk walk) {
    for (;;) {
        ++SearchCursor;
        if (SearchCursor >= SearchCursorEnd) {
            SearchCursor = SearchCursorEnd;
            return {SearchOutcome::EndReached, 0, {}, walk};
        }
        const std::string_view entry = lookup_(SearchCursor);
        if (entry.empty())
            continue;  // a gap between two categories' blocks
        if (text.Matches(entry)) {
            // Every entry lies in a category; should one ever not, the
            // status line keeps the path it showed last.
            if (const auto path = catalogue::CategoryPathOf(SearchCursor))
                MatchPath = *path;
            return {SearchOutcome::Match, SearchCursor, MatchPath, walk};
        }
    }
}

SearchResult SearchState::FindFirst(const SearchText& text) {
    // Pressed again on the match it just found: stay there until find next
    // moves on or the window is shown anew, whatever the field holds now.
    if (SearchCursor == LastFirstHit || text.Empty())
        return {};
    SearchCursor = SearchCursorStart;
    SearchResult result = WalkOn(text, SearchWalk::First);
    if (result.Outcome == SearchOutcome::Match)
        LastFirstHit = result.Id;
    return result;
}

SearchResult SearchState::FindNext(const SearchText& text) {
    if (SearchCursor >= SearchCursorEnd || text.Empty())
        return {};
    return WalkOn(text, SearchWalk::Next);
}

}  // namespace velumar::core
