#include "catalogue/catalogue.h"
#include "core/own_message.h"

#include <gtest/gtest.h>

#include <string>

using velumar::core::OwnMessageFrom;
using velumar::core::KeptFromCategory;
using velumar::core::OwnMessageOf;

namespace {

std::string Times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

}  // namespace

// The subject is the node's own name, as much of it as a subject holds.
TEST(OwnMessage, SubjectIsTheLastPartOfThePathCutTo25) {
    struct Case {
        std::string path, subject;
    } cases[] = {
        {"Anivers\xE1rio \\ Geral", "Geral"},
        {"Casamento", "Casamento"},
        {"Pensamentos \\ Autoconfian\xE7" "a", "Autoconfian\xE7" "a"},
        {"Grupo \\ " + std::string(30, 'x'), std::string(25, 'x')},
        {std::string(26, 'y'), std::string(25, 'y')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnMessageFrom(c.path, "texto").subject, c.subject) << c.path;
}

// A text keeps what a record holds, a line break taking two of its 200
// characters and never split; the characters left out are counted as the
// user sees them (a line break one).
TEST(OwnMessage, TextKeepsWhatARecordHolds) {
    struct Case {
        std::string entry, kept;
        std::size_t leftOut;
    } cases[] = {
        {"Parab\xE9ns!", "Parab\xE9ns!", 0},
        {std::string(200, 'a'), std::string(200, 'a'), 0},
        {std::string(250, 'a'), std::string(200, 'a'), 50},
        // 199 characters and a break: the break would be cut in half.
        {std::string(199, 'a') + "\nbc", std::string(199, 'a'), 3},
        {std::string(198, 'a') + "\nbc", std::string(198, 'a') + "\n", 2},
        {Times(60, "ab\n"), Times(50, "ab\n"), 30},
        // Breaks as another program writes them are one break each.
        {"um\r\ndois\rtr\xEAs", "um\ndois\ntr\xEAs", 0},
    };
    for (const Case& c : cases) {
        const auto own = OwnMessageFrom("Natal \\ Geral", c.entry);
        EXPECT_EQ(own.text, c.kept) << c.entry.size();
        EXPECT_EQ(own.leftOut, c.leftOut) << c.entry.size();
    }
}

TEST(OwnMessage, FromTheCatalogue) {
    const auto own = OwnMessageOf(201);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->subject, "Geral");
    EXPECT_EQ(own->text, velumar::catalogue::EntryText(201));
    EXPECT_EQ(own->leftOut, 0u);
    EXPECT_EQ(OwnMessageOf(861)->subject, "Vida");
    // No entry, no message: nothing chosen, a group node, a gap.
    for (int id : {0, -1, 100, 203, 863})
        EXPECT_FALSE(OwnMessageOf(id)) << id;
}

// A kept entry names its category again (the subject alone, "Geral", would
// not tell Christmas from a birthday); once edited, or for a message
// written by the user, it names none.
TEST(OwnMessage, KeptFromCategory) {
    namespace catalogue = velumar::catalogue;
    int checked = 0;
    for (const catalogue::CategoryRow& row : catalogue::CategoryTable()) {
        if (row.IsGroup()) continue;
        const auto own = OwnMessageOf(row.First);
        ASSERT_TRUE(own.has_value());
        EXPECT_EQ(KeptFromCategory(own->subject, own->text), std::string(row.Path)) << row.Path;
        std::string stored;  // as the data file holds it, CR LF
        for (char c : own->text) stored += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(KeptFromCategory(own->subject, stored), std::string(row.Path)) << row.Path;
        EXPECT_EQ(KeptFromCategory(own->subject, own->text + "!"), std::nullopt) << row.Path;
        EXPECT_EQ(KeptFromCategory("Outro assunto", own->text), std::nullopt) << row.Path;
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ(KeptFromCategory("Geral", ""), std::nullopt);
}
