/*
 * Walks BrowseState through catalogue categories with Choose, Next and Prev, checking that the
 * current ID and its one-based position move together and stop at the ends. The status text is
 * checked separately.
 */
#include "catalogue/catalogue.h"
#include "core/browse.h"

#include <gtest/gtest.h>

using velumar::core::BrowseState;
using velumar::core::BrowseStatusText;

TEST(Browse, NothingChosenBothDirectionsDoNothing) {
    BrowseState s;
    EXPECT_FALSE(s.Next());
    EXPECT_FALSE(s.Prev());
    EXPECT_EQ(s.CurrentId, 0);
    EXPECT_EQ(s.Position, 0);
}

TEST(Browse, CasamentoWalkStopsAtBothEnds) {
    BrowseState s;
    s.Choose("Casamento");
    EXPECT_EQ(s.CurrentId, 241);
    EXPECT_EQ(s.Position, 1);
    EXPECT_TRUE(s.Next());
    EXPECT_TRUE(s.Next());
    EXPECT_EQ(s.CurrentId, 243);
    EXPECT_EQ(s.Position, 3);
    EXPECT_FALSE(s.Next());
    // A refused step must leave the state alone; had it moved past 243, the two Prev calls below
    // would not end at 241.
    EXPECT_EQ(s.CurrentId, 243);
    EXPECT_TRUE(s.Prev());
    EXPECT_TRUE(s.Prev());
    EXPECT_FALSE(s.Prev());
    EXPECT_EQ(s.CurrentId, 241);
    EXPECT_EQ(s.Position, 1);
}

TEST(Browse, ChoosingAgainRestartsAndGroupsZeroEverything) {
    BrowseState s;
    s.Choose("Pensamentos \\ Diversos");
    int steps = 0;
    while (s.Next())
        ++steps;
    EXPECT_EQ(steps, 3);  // four positions, 631 to 634
    EXPECT_EQ(s.Position, 4);
    s.Choose("Pensamentos \\ Diversos");
    EXPECT_EQ(s.CurrentId, 631);
    EXPECT_EQ(s.Position, 1);

    // The same state is reused on purpose: anything left from 631 to 634 would show here or let
    // Next succeed.
    s.Choose("Natal");
    EXPECT_EQ(s.CurrentId, 0);
    EXPECT_EQ(s.FirstId, 0);
    EXPECT_EQ(s.LastId, 0);
    EXPECT_EQ(s.Position, 0);
    EXPECT_FALSE(s.Next());
    EXPECT_FALSE(s.Prev());
}

TEST(Browse, SameNodeTextUnderThreeParentsGivesThreeCategories) {
    struct Case { const char* path; int first; };
    for (Case c : {Case{"Aniversário \\ Casamento", 161}, Case{"Pensamentos \\ Casamento", 601},
                   Case{"Casamento", 241}}) {
        BrowseState s;
        // The tree's paths are cp1252; the literals here are UTF-8.
        std::string path = c.path;
        // Swaps the two UTF-8 bytes for the single cp1252 byte, since Choose is given the path in
        // the catalogue's encoding; paths without the letter pass unchanged.
        if (auto pos = path.find("\xC3\xA1"); pos != std::string::npos)
            path.replace(pos, 2, "\xE1");
        s.Choose(path);
        EXPECT_EQ(s.CurrentId, c.first) << c.path;
    }
}

TEST(Browse, StatusText) {
    EXPECT_EQ(BrowseStatusText("Casamento", 3), " Casamento:  3");
    EXPECT_EQ(BrowseStatusText("Natal", 0), " Natal:  0");
}
