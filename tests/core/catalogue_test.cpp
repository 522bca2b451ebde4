// The catalogue and its category table: the three lookups at their edges,
// the table row by row, and the shape of every text, so that an edit of the
// texts or the table that breaks a rule fails here.
#include "catalogue/catalogue.h"
#include "catalogue/cp1252_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cat = velumar::catalogue;

namespace {

// The expected values below are written in UTF-8 for legibility; the
// catalogue answers in cp1252.
std::string Cp(std::u8string_view utf8) {
    std::string out(cat::detail::Cp1252Length(utf8), '\0');
    cat::detail::AppendCp1252(utf8, out, 0);
    return out;
}

}  // namespace

TEST(Cp1252Literal, PortugueseLettersBecomeTheirCp1252Bytes) {
    EXPECT_EQ(Cp(u8"ãéçêáóíõúàÉôÀâü"),
              "\xE3\xE9\xE7\xEA\xE1\xF3\xED\xF5\xFA\xE0\xC9\xF4\xC0\xE2\xFC");
    EXPECT_EQ(Cp(u8"Aniversário \\ Casamento"), "Anivers\xE1rio \\ Casamento");
    EXPECT_EQ(Cp(u8"plain (ASCII) 1:23"), "plain (ASCII) 1:23");
}

TEST(EntryText, EmptyOutsideTheEntriesAndFilledAtBothEnds) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t id : {kMin, -101, -1, 0, 100, 103, 110, 244, 463, 500, 635, 863, 1000, kMax})
        EXPECT_TRUE(cat::EntryText(id).empty()) << id;
    for (std::int32_t id : {101, 102, 243, 261, 351, 634, 861, 862})
        EXPECT_FALSE(cat::EntryText(id).empty()) << id;
}

TEST(CategoryPathOf, FindsTheCategoryOrNone) {
    struct Case {
        std::int32_t id;
        std::optional<std::u8string_view> path;
    };
    const Case cases[] = {
        {101, u8"Agradecimentos"},
        {161, u8"Aniversário \\ Casamento"},
        {243, u8"Casamento"},
        {244, std::nullopt},
        {351, u8"Namoro \\ Dia dos Namorados"},
        {462, u8"Solidariedade"},
        {501, u8"Pensamentos \\ Adversidade"},
        {601, u8"Pensamentos \\ Casamento"},
        {634, u8"Pensamentos \\ Diversos"},
        {862, u8"Pensamentos \\ Vida"},
        {863, std::nullopt},
        {100, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {480, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = cat::CategoryPathOf(c.id);
        if (c.path)
            EXPECT_EQ(got, std::optional<std::string_view>(Cp(*c.path))) << c.id;
        else
            EXPECT_EQ(got, std::nullopt) << c.id;
    }
}

TEST(CategoryRangeOf, MatchesTheWholePathByteForByte) {
    struct Case {
        std::string path;
        bool found;
        bool group;
        std::int32_t first;
        std::int32_t last;
    };
    const Case cases[] = {
        {"Casamento", true, false, 241, 243},
        {"Anivers\xE1rio \\ Casamento", true, false, 161, 162},
        {"Pensamentos \\ Casamento", true, false, 601, 602},
        {"Pensamentos \\ Diversos", true, false, 631, 634},
        {"Natal", true, true, 0, 0},
        {"Anivers\xE1rio", true, true, 0, 0},
        {"Pensamentos", true, true, 0, 0},
        // Near misses: case, accents, the separator's blanks, UTF-8 instead
        // of cp1252, a node's text without its parent, stray blanks or NUL.
        {"casamento", false, false, 0, 0},
        {"CASAMENTO", false, false, 0, 0},
        {"Aniversario \\ Casamento", false, false, 0, 0},
        {"Anivers\xC3\xA1rio \\ Casamento", false, false, 0, 0},
        {"Natal\\Geral", false, false, 0, 0},
        {"Natal \\Geral", false, false, 0, 0},
        {"Natal / Geral", false, false, 0, 0},
        {"Geral", false, false, 0, 0},
        {" Casamento", false, false, 0, 0},
        {"Casamento ", false, false, 0, 0},
        {std::string("Casamento\0", 10), false, false, 0, 0},
        {"Pensamentos \\", false, false, 0, 0},
        {"", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto got = cat::CategoryRangeOf(c.path);
        ASSERT_EQ(got.has_value(), c.found) << c.path;
        if (!got)
            continue;
        EXPECT_EQ(got->Group, c.group) << c.path;
        EXPECT_EQ(got->First, c.first) << c.path;
        EXPECT_EQ(got->Last, c.last) << c.path;
    }
}

// The facts of the table that the tree and the search rely on: its size,
// its four groups, and a few rows stated by hand (the ends, the categories
// of three and four entries, a child row); the layout rules below check
// every other row. Every row answers for itself through the lookups.
TEST(CategoryTable, FactsOfTheTree) {
    const auto table = cat::CategoryTable();
    ASSERT_EQ(table.size(), 54u);

    std::vector<std::string> groups;
    int categories = 0;
    for (const cat::CategoryRow& row : table) {
        if (row.IsGroup())
            groups.emplace_back(row.Path);
        else
            ++categories;
        const auto range = cat::CategoryRangeOf(std::string(row.Path));
        ASSERT_TRUE(range.has_value()) << row.Path;
        EXPECT_EQ(range->Group, row.IsGroup()) << row.Path;
        EXPECT_EQ(range->First, row.First) << row.Path;
        EXPECT_EQ(range->Last, row.Last) << row.Path;
    }
    EXPECT_EQ(categories, 50);
    EXPECT_EQ(groups, (std::vector<std::string>{Cp(u8"Aniversário"), "Namoro", "Natal", "Pensamentos"}));

    struct Row {
        std::size_t at;
        std::u8string_view path;
        std::int32_t first;
        std::int32_t last;
    };
    for (const Row& r : {Row{0, u8"Agradecimentos", 101, 102}, Row{7, u8"Aniversário \\ Geral", 201, 202},
                         Row{9, u8"Casamento", 241, 243}, Row{14, u8"Melhoras", 341, 343},
                         Row{36, u8"Pensamentos \\ Diversos", 631, 634},
                         Row{53, u8"Pensamentos \\ Vida", 861, 862}}) {
        const std::string path = Cp(r.path);
        EXPECT_EQ(table[r.at].Path, path) << r.at;
        EXPECT_EQ(table[r.at].First, r.first) << path;
        EXPECT_EQ(table[r.at].Last, r.last) << path;
    }
}

// The layout rules of the ID space, checked on the table as it stands.
TEST(CategoryTable, BlocksFollowTheIdLayout) {
    const auto table = cat::CategoryTable();
    std::set<std::string_view> paths;
    std::string_view parent;  // the group row above, for child paths
    const cat::CategoryRow* previous = nullptr;
    int categories = 0;
    int entries = 0;
    int stepsOf40 = 0;
    for (const cat::CategoryRow& row : table) {
        EXPECT_TRUE(paths.insert(row.Path).second) << "path twice: " << row.Path;
        const auto sep = row.Path.find(" \\ ");
        if (row.IsGroup()) {
            EXPECT_EQ(row.Last, 0) << row.Path;
            EXPECT_EQ(sep, std::string_view::npos) << row.Path;
            parent = row.Path;
            continue;
        }
        if (sep != std::string_view::npos)
            EXPECT_EQ(row.Path.substr(0, sep), parent) << row.Path;
        else
            parent = {};
        ++categories;
        EXPECT_EQ(row.First % 10, 1) << row.Path;
        EXPECT_GE(row.Last, row.First + 1) << row.Path;  // two entries at least
        entries += row.Last - row.First + 1;
        if (previous) {
            EXPECT_LT(previous->Last, row.First) << row.Path;
            const int step = row.First - previous->First;
            EXPECT_TRUE(step == 10 || step == 20 || step == 40) << row.Path << " step " << step;
            if (step == 40) {
                ++stepsOf40;
                EXPECT_EQ(previous->First, 461);
                EXPECT_EQ(row.First, 501);
            }
            // The block must hold the category before the next one starts.
            EXPECT_LE(previous->Last - previous->First + 1, step) << previous->Path;
        }
        previous = &row;
    }
    EXPECT_EQ(categories, 50);
    EXPECT_EQ(entries, 104);
    EXPECT_EQ(stepsOf40, 1);
    EXPECT_EQ(table.front().First, cat::FirstEntryId);
    EXPECT_EQ(table.back().Last, cat::LastEntryId);

    // Three entries in two categories, four in one, two everywhere else.
    for (const cat::CategoryRow& row : table) {
        if (row.IsGroup())
            continue;
        int want = 2;
        if (row.Path == "Casamento" || row.Path == "Melhoras")
            want = 3;
        if (row.Path == "Pensamentos \\ Diversos")
            want = 4;
        EXPECT_EQ(row.Last - row.First + 1, want) << row.Path;
    }
}

TEST(Catalogue, TextExactlyWhereAPathIs) {
    int entries = 0;
    for (std::int32_t id = 90; id <= 900; ++id) {
        const std::string_view text = cat::EntryText(id);
        const auto path = cat::CategoryPathOf(id);
        EXPECT_EQ(!text.empty(), path.has_value()) << id;
        if (!path)
            continue;
        ++entries;
        // The path is a category row that contains the ID, never a group.
        const auto range = cat::CategoryRangeOf(*path);
        ASSERT_TRUE(range.has_value()) << id;
        EXPECT_FALSE(range->Group) << id;
        EXPECT_LE(range->First, id);
        EXPECT_GE(range->Last, id);
    }
    EXPECT_EQ(entries, 104);
}

TEST(Catalogue, EveryTextHasTheShapeOfAnEntry) {
    // Printable ASCII and these letters of Portuguese, as cp1252 bytes.
    const std::string accented = Cp(u8"ãéçêáóíõúàÉôÀâü");
    for (std::int32_t id = cat::FirstEntryId; id <= cat::LastEntryId; ++id) {
        const std::string_view text = cat::EntryText(id);
        if (text.empty())
            continue;
        EXPECT_GE(text.size(), 52u) << id;
        EXPECT_LE(text.size(), 196u) << id;
        EXPECT_NE(text.front(), ' ') << id;
        EXPECT_NE(text.back(), ' ') << id;
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            const bool ok = (b >= 0x20 && b < 0x7F) || accented.find(c) != std::string::npos;
            EXPECT_TRUE(ok) << id << ": byte 0x" << std::hex << int(b) << " in " << text;
        }
    }
}

// A maxim that names its source closes with it in parentheses, set off by
// one or two blanks; most of them do.
TEST(Catalogue, ThoughtsMostlyCloseWithTheirSource) {
    int thoughts = 0;
    int withSource = 0;
    // The thoughts start at 501, after the occasions.
    for (std::int32_t id = 501; id <= cat::LastEntryId; ++id) {
        const std::string_view text = cat::EntryText(id);
        if (text.empty())
            continue;
        ++thoughts;
        if (text.back() != ')')
            continue;
        const auto open = text.rfind('(');
        ASSERT_NE(open, std::string_view::npos) << id;
        ASSERT_GE(open, 3u) << id;
        EXPECT_GT(text.size() - open, 2u) << id << ": empty source";
        EXPECT_EQ(text[open - 1], ' ') << id;
        const bool twoBlanks = text[open - 2] == ' ';
        EXPECT_NE(text[open - (twoBlanks ? 3 : 2)], ' ') << id << ": more than two blanks";
        ++withSource;
    }
    EXPECT_EQ(thoughts, 58);
    EXPECT_GT(withSource * 2, thoughts);
}
