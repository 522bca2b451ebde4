#include "catalogue/catalogue.h"
#include "core/search.h"
#include "support/catalogue_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace velumar::core;
using velumar::catalogue::CategoryPathOf;
using velumar::catalogue::EntryText;

namespace {

// ---- the walk's mechanics, on a small catalogue of our own -------------

// cp1252: E7 ç, E3 ã, C7 Ç, C3 Ã.
const std::map<std::int32_t, std::string> kFixture = {
    {101, "Feliz Natal a TODOS"},
    {102, "Obrigado pela ajuda"},
    {150, "Cora\xE7\xE3o em festa"},
    {151, "CORA\xC7\xC3O EM FESTA"},
    {200, "[chave] e @sinal"},
    {862, "fim do ano"},
};

SearchState FixtureSearch() {
    return SearchState([](std::int32_t id) -> std::string_view {
        const auto it = kFixture.find(id);
        return it == kFixture.end() ? std::string_view() : std::string_view(it->second);
    });
}

// Find first, then find next until the end: the IDs matched on the way.
// Checks the walk ends the way the buttons promise.
std::vector<std::int32_t> WalkAll(SearchState& s, const SearchText& text) {
    std::vector<std::int32_t> hits;
    SearchResult r = s.FindFirst(text);
    while (r.Outcome == SearchOutcome::Match) {
        hits.push_back(r.Id);
        EXPECT_EQ(s.SearchCursor, r.Id);
        r = s.FindNext(text);
    }
    EXPECT_EQ(r.Outcome, SearchOutcome::EndReached);
    EXPECT_EQ(r.Walk, hits.empty() ? SearchWalk::First : SearchWalk::Next);
    EXPECT_EQ(s.SearchCursor, SearchCursorEnd);
    EXPECT_EQ(s.FindNext(text).Outcome, SearchOutcome::Nothing);
    return hits;
}

struct WalkCase {
    const char* name;
    std::optional<std::string> text;  // nullopt: a character cp1252 cannot hold
    std::vector<std::int32_t> hits;
};

const WalkCase kWalkCases[] = {
    {"no entry holds it", "xyz", {}},
    {"lower-case ASCII finds capitals", "todos", {101}},
    {"capitals find lower-case ASCII", "OBRIGADO PELA", {102}},
    {"every entry holding a letter, in ID order", "a", {101, 102, 150, 151, 200, 862}},
    {"accented lower-case does not find its capital", "cora\xE7\xE3o", {150}},
    {"accented capital does not find its lower-case", "CORA\xC7\xC3O", {151}},
    {"only a to z fold: brackets and braces differ", "{CHAVE}", {}},
    {"only a to z fold: at sign and grave accent differ", "`sinal", {}},
    {"punctuation matches itself", "[CHAVE] E @", {200}},
    {"a blank before the text takes part", " fim", {}},
    {"a blank after the text takes part", "ano ", {}},
    {"blanks inside the entry match", "natal a ", {101}},
    {"the last entry", "FIM DO ANO", {862}},
    {"longer than any entry", "Feliz Natal a TODOS e a todos", {}},
    {"text cp1252 cannot hold", std::nullopt, {}},
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, FindsExactlyTheseEntries) {
    const WalkCase& c = GetParam();
    SearchState s = FixtureSearch();
    EXPECT_EQ(WalkAll(s, SearchText::FromConversion(c.text)), c.hits);
}

INSTANTIATE_TEST_SUITE_P(Search, Walk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Search, EmptyTextChangesNothing) {
    SearchState s = FixtureSearch();
    const auto pressBoth = [&s] {
        const std::int32_t cursor = s.SearchCursor;
        const std::int32_t hit = s.LastFirstHit;
        EXPECT_EQ(s.FindFirst(SearchText()).Outcome, SearchOutcome::Nothing);
        EXPECT_EQ(s.FindNext(SearchText("")).Outcome, SearchOutcome::Nothing);
        EXPECT_EQ(s.SearchCursor, cursor);
        EXPECT_EQ(s.LastFirstHit, hit);
    };
    pressBoth();  // ready
    ASSERT_EQ(s.FindNext(SearchText("a")).Id, 101);
    pressBoth();  // on a find-next match
    ASSERT_EQ(s.FindFirst(SearchText("a")).Id, 101);
    ASSERT_EQ(s.FindNext(SearchText("a")).Id, 102);
    pressBoth();  // off the find-first match
}

TEST(Search, BlankTextIsNotEmpty) {
    SearchState s = FixtureSearch();
    EXPECT_EQ(s.FindFirst(SearchText(" ")).Id, 101);
}

TEST(Search, FindFirstHoldsOnItsMatchUntilFindNextOrReset) {
    SearchState s = FixtureSearch();
    SearchResult r = s.FindFirst(SearchText("todos"));
    ASSERT_EQ(r.Outcome, SearchOutcome::Match);
    EXPECT_EQ(r.Id, 101);
    EXPECT_EQ(s.LastFirstHit, 101);

    // Pressed again, even with another text: nothing.
    EXPECT_EQ(s.FindFirst(SearchText("ajuda")).Outcome, SearchOutcome::Nothing);
    EXPECT_EQ(s.SearchCursor, 101);

    // Find next goes on after the match with the text the field holds now,
    // and leaves LastFirstHit alone.
    r = s.FindNext(SearchText("ajuda"));
    EXPECT_EQ(r.Id, 102);
    EXPECT_EQ(s.LastFirstHit, 101);

    // Off its own match, find first walks from the top again.
    r = s.FindFirst(SearchText("todos"));
    EXPECT_EQ(r.Id, 101);
    EXPECT_EQ(s.FindFirst(SearchText("todos")).Outcome, SearchOutcome::Nothing);

    // A new showing lifts the hold.
    s.Reset();
    EXPECT_EQ(s.SearchCursor, SearchCursorStart);
    EXPECT_EQ(s.LastFirstHit, 0);
    EXPECT_EQ(s.FindFirst(SearchText("todos")).Id, 101);
}

TEST(Search, FindNextAfterShowingStartsAtTheFirstEntry) {
    SearchState s = FixtureSearch();
    s.FindNext(SearchText("ajuda"));
    s.Reset();
    const SearchResult r = s.FindNext(SearchText("natal"));
    EXPECT_EQ(r.Id, 101);
    EXPECT_EQ(s.LastFirstHit, 0);  // only find first sets it
}

TEST(Search, AfterTheEndFindNextWaitsForFindFirst) {
    SearchState s = FixtureSearch();
    ASSERT_EQ(s.FindFirst(SearchText("ano")).Id, 862);
    SearchResult r = s.FindNext(SearchText("ano"));
    EXPECT_EQ(r.Outcome, SearchOutcome::EndReached);
    EXPECT_EQ(r.Walk, SearchWalk::Next);
    EXPECT_EQ(s.LastFirstHit, 862);

    EXPECT_EQ(s.FindNext(SearchText("a")).Outcome, SearchOutcome::Nothing);
    EXPECT_EQ(s.SearchCursor, SearchCursorEnd);

    // A find first without a match ends with its own notice and keeps
    // the last find-first match.
    r = s.FindFirst(SearchText("xyz"));
    EXPECT_EQ(r.Outcome, SearchOutcome::EndReached);
    EXPECT_EQ(r.Walk, SearchWalk::First);
    EXPECT_EQ(s.LastFirstHit, 862);

    EXPECT_EQ(s.FindFirst(SearchText("a")).Id, 101);
}

TEST(Search, FoldTouchesOnlyAsciiLetters) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char expected = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
        EXPECT_EQ(FoldAscii(c), expected) << "byte " << b;
    }
    EXPECT_EQ(FoldAscii(std::string_view("a\xE7z{")), "A\xE7Z{");
}

// ---- the real catalogue -------------------------------------------------

bool IsLowerAccented(unsigned char b) { return b >= 0xE0 && b <= 0xFE && b != 0xF7; }

// A piece of the entry's own text that no other entry holds; with
// `accented`, one that holds a lower-case accented letter.
std::string UniquePiece(std::int32_t id, bool accented = false) {
    if (!accented)
        return velumar::testing::UniquePiece(id);
    return velumar::testing::UniquePiece(id, [](std::string_view piece) {
        return std::any_of(piece.begin(), piece.end(),
                           [](char c) { return IsLowerAccented(static_cast<unsigned char>(c)); });
    });
}

class RealCatalogue : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(EntryText(101).empty()) << "the catalogue is empty"; }
};

TEST_F(RealCatalogue, TextsOnlyOneEntryHoldsAreFoundAndShowTheirPath) {
    // 101 and 862 are the ends of the walk; 261 and 351 open a category
    // after a run of IDs without entries.
    for (const std::int32_t id : {101, 261, 351, 861, 862}) {
        SCOPED_TRACE(id);
        const std::string piece = UniquePiece(id);
        ASSERT_FALSE(piece.empty());
        SearchState s;
        const SearchResult r = s.FindFirst(SearchText(piece));
        ASSERT_EQ(r.Outcome, SearchOutcome::Match);
        EXPECT_EQ(r.Id, id);
        EXPECT_EQ(r.Path, CategoryPathOf(id).value_or("?"));
        EXPECT_EQ(s.FindNext(SearchText(piece)).Walk, SearchWalk::Next);
    }
    SearchState s;
    EXPECT_EQ(s.FindFirst(SearchText(UniquePiece(861))).Path, "Pensamentos \\ Vida");
    s.Reset();
    EXPECT_EQ(s.FindNext(SearchText(UniquePiece(101))).Id, 101) << "find next right after showing";
}

TEST_F(RealCatalogue, AMatchOutsideEveryCategoryKeepsThePreviousPath) {
    // Cannot happen with the real entries; our fixture has one at 150.
    SearchState s = FixtureSearch();
    EXPECT_EQ(s.FindFirst(SearchText("todos")).Path, "Agradecimentos");
    EXPECT_EQ(s.FindNext(SearchText("festa")).Id, 150);
    EXPECT_EQ(s.MatchPath, "Agradecimentos");
}

TEST_F(RealCatalogue, AsciiCaseFoldsButAccentedCaseDoesNot) {
    std::int32_t accentedId = 0;
    std::string accentedPiece;
    for (std::int32_t id = 101; id <= 862 && accentedPiece.empty(); ++id)
        if (!EntryText(id).empty()) {
            accentedPiece = UniquePiece(id, true);
            accentedId = id;
        }
    ASSERT_FALSE(accentedPiece.empty());

    // Swapping the case of the ASCII letters still finds the entry...
    std::string swapped = accentedPiece;
    for (char& c : swapped)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    SearchState s;
    EXPECT_EQ(s.FindFirst(SearchText(swapped)).Id, accentedId) << swapped;

    // ...capitalising the accented letters loses it.
    std::string capital = accentedPiece;
    for (char& c : capital)
        if (IsLowerAccented(static_cast<unsigned char>(c)))
            c = static_cast<char>(c - 0x20);
    s.Reset();
    for (SearchResult r = s.FindFirst(SearchText(capital)); r.Outcome == SearchOutcome::Match;
         r = s.FindNext(SearchText(capital)))
        EXPECT_NE(r.Id, accentedId) << capital;
}

TEST_F(RealCatalogue, WalkVisitsEveryEntryOnceAcrossTheGaps) {
    std::vector<std::int32_t> expected;
    for (const auto& row : velumar::catalogue::CategoryTable())
        for (std::int32_t id = row.First; !row.IsGroup() && id <= row.Last; ++id)
            expected.push_back(id);
    ASSERT_EQ(expected.size(), 104u);

    SearchState s;
    EXPECT_EQ(WalkAll(s, SearchText(" ")), expected);
}

}  // namespace
