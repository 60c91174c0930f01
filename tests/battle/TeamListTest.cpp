/*
 * Parses team texts such as "Mage:11@Sword" and compares the outcome slot by slot, or by its error
 * message. Items are separated by commas, with experience after ':' and a booster id after '@',
 * both optional. A text with a fault gives the message and an empty team, even when earlier items
 * were good.
 */
#include "battle/TeamList.h"

#include <gtest/gtest.h>

#include "tests/common/TestWorld.h"

namespace {

struct MemberCase {
    const char* text;
    // Per slot: the unit id ("" for an empty slot), experience and booster id ("" for none).
    std::vector<std::tuple<std::string, int, std::string>> expected;
    const char* error;  // "" when the text parses
};

class TeamListTest : public test::GameTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(TeamListTest, ParsesOrNamesTheFault) {
    const MemberCase& c = GetParam();
    const TeamList list = TeamList::Parse(c.text);
    EXPECT_EQ(list.error, c.error);
    // This must stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(list.team.size(), c.expected.size());
    for (std::size_t i = 0; i < list.team.size(); ++i) {
        const auto& [unit, exp, booster] = c.expected[i];
        const auto& info = list.team[i];
        if (unit.empty()) {
            EXPECT_EQ(info, nullptr) << i;
            continue;
        }
        ASSERT_NE(info, nullptr) << i;
        // Addresses are compared, so an entry has to point at the loaded template itself and not
        // at an equal copy.
        EXPECT_EQ(info->unitTemplate, &test::TestWorld::UnitById(unit));
        EXPECT_EQ(info->totalExp, exp);
        EXPECT_EQ(info->boosterTemplate, booster.empty() ? nullptr : &test::TestWorld::BoosterById(booster));
        EXPECT_TRUE(info->belongsToPlayer);
        EXPECT_TRUE(info->unitModifiers.has_value());
    }
}

// Spaces around an item are ignored, and an empty text is one empty slot, not a team of none.
// "Sword" is a booster id and so fails as a unit, just as "Mage" fails as a booster. The size
// limit counts units and not slots: 15 units with an empty slot at each end pass as 17 slots,
// while 16 units are refused.
INSTANTIATE_TEST_SUITE_P(
    Items, TeamListTest,
    ::testing::Values(
        MemberCase{"Mage", {{"Mage", 0, ""}}, ""},
        MemberCase{"Mage, Squire:11 ,Knight@Sword", {{"Mage", 0, ""}, {"Squire", 11, ""}, {"Knight", 0, "Sword"}}, ""},
        MemberCase{"Mage,,Knight:4@Wings", {{"Mage", 0, ""}, {"", 0, ""}, {"Knight", 4, "Wings"}}, ""},
        MemberCase{"", {{"", 0, ""}}, ""},
        MemberCase{"Nobody", {}, "\"Nobody\": no unit template with the id \"Nobody\""},
        MemberCase{"Sword", {}, "\"Sword\": no unit template with the id \"Sword\""},
        MemberCase{"Mage:x", {}, "\"Mage:x\": the experience after ':' must be a whole number of at least 0"},
        MemberCase{"Mage:-1", {}, "\"Mage:-1\": the experience after ':' must be a whole number of at least 0"},
        MemberCase{"Mage:", {}, "\"Mage:\": the experience after ':' must be a whole number of at least 0"},
        MemberCase{"Mage:3x", {}, "\"Mage:3x\": the experience after ':' must be a whole number of at least 0"},
        MemberCase{"Mage@", {}, "\"Mage@\" names no booster after '@'"},
        MemberCase{"Mage,Mage@Mage", {}, "\"Mage@Mage\": no booster template with the id \"Mage\""},
        // A line holds 15; empty slots take no place in it.
        MemberCase{",Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,",
                   {{"", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""},
                    {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""},
                    {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"Mage", 0, ""}, {"", 0, ""}},
                   ""},
        MemberCase{"Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage,Mage", {},
                   "a team of 16 units is more than a line holds (15)"}));

}  // namespace
