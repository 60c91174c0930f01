/*
 * Checks the exact wording CastText produces for a cast: signs, grouping of equal changes, and how
 * affected units are listed.
 */
#include "battle/CastText.h"

#include <gtest/gtest.h>

namespace {

using CastText::Change;

TEST(CastTextTest, ChangesAreSignedGroupedAndNamed) {
    struct Case {
        std::vector<Change> changes;
        std::string text;
    };
    // In the fourth case Rat and Owl share −2 health, so they join in one group ahead of Bee,
    // which stands between them. Groups follow first appearance.
    const Case cases[] = {
        {{{"Knight", 0, 2}}, "+2 ⚔️ to Knight"},
        {{{"Rat", -3, 0}, {"Bee", -3, 0}}, "−3 ❤️ to Rat and Bee"},
        {{{"Rat", 1, 1}, {"Bee", 1, 1}, {"Mage", 1, 1}, {"Owl", 1, 1}}, "+1 ❤️ +1 ⚔️ to 4 units"},
        {{{"Rat", -2, 0}, {"Bee", 0, -1}, {"Owl", -2, 0}}, "−2 ❤️ to Rat and Owl; −1 ⚔️ to Bee"},
        {{{"Rat", 0, 0}}, ""},  // truncated to nothing: the pop-up falls back to the description
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CastText::Changes(c.changes), c.text);
}

TEST(CastTextTest, NamesListUpToThreeAndCountMore) {
    EXPECT_EQ(CastText::Names({}), "");
    EXPECT_EQ(CastText::Names({"Rat"}), "Rat");
    // Three names are the most that are spelled out.
    EXPECT_EQ(CastText::Names({"Rat", "Bee", "Owl"}), "Rat, Bee and Owl");
    EXPECT_EQ(CastText::Names({"Rat", "Bee", "Owl", "Cat"}), "4 units");
}

}  // namespace
