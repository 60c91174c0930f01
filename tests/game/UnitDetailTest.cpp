/*
 * Checks the text helpers behind a unit's details: the coloured list of skills by level, the line
 * on experience to the next level, and shortened names. They are plain functions from values to
 * strings, so the tests need no engine or content and compare whole strings, colour tags included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/UnitDetail.h"
#include "model/Limits.h"

namespace {

using Game::UnitDetail;

// Only the description is set; the other skill fields keep their defaults.
std::vector<Skill> Skills(std::initializer_list<const char*> descriptions) {
    std::vector<Skill> skills;
    for (const char* text : descriptions) skills.push_back(Skill{.description = text});
    return skills;
}

TEST(UnitDetail, EveryLevelsSkillIsListedWithTheCurrentOneMarked) {
    const auto skills = Skills({"one", "two", "three"});
    struct Case {
        int level;
        std::string expected;
    };
    const std::string gold = "<color=#f2c94c>", grey = "<color=#c9b79a>", end = "</color>";
    for (const Case& c : {Case{1, gold + "▶ Lv 1: one" + end + "\n" + grey + "Lv 2: two" + end + "\n" + grey + "Lv 3: three" + end},
                          Case{3, grey + "Lv 1: one" + end + "\n" + grey + "Lv 2: two" + end + "\n" + gold + "▶ Lv 3: three" + end},
                          // Past its last skill a unit uses its first again, and that one is marked.
                          Case{5, gold + "▶ Lv 1: one" + end + "\n" + grey + "Lv 2: two" + end + "\n" + grey + "Lv 3: three" + end}})
        EXPECT_EQ(UnitDetail::SkillLines(skills, c.level), c.expected) << c.level;
    EXPECT_EQ(UnitDetail::SkillLines({}, 1), "");
    // A narrow card lists the current level and those after it, and counts the rest.
    EXPECT_EQ(UnitDetail::SkillLines(skills, 2, 1), gold + "▶ Lv 2: two" + end + "\n" + grey + "and 2 more levels (📖)" + end);
    EXPECT_EQ(UnitDetail::SkillLines(skills, 2, 2),
              gold + "▶ Lv 2: two" + end + "\n" + grey + "Lv 3: three" + end + "\n" + grey + "and 1 more level (📖)" + end);
}

// A level is passed once the experience in it goes above the level's maximum.
TEST(UnitDetail, TheLevelLineSaysHowMuchExperienceTheNextLevelNeeds) {
    struct Case {
        int level, exp, maxExp;
        std::string expected;
    };
    // The number is maxExp - exp + 1, because the maximum itself is not enough: 10 - 9 + 1 = 2 and
    // 20 - 3 + 1 = 18. At the highest level the experience plays no part.
    for (const Case& c : {Case{1, 0, 10, "Lv 1 · 11 exp to Lv 2"}, Case{1, 9, 10, "Lv 1 · 2 exp to Lv 2"},
                          Case{2, 3, 20, "Lv 2 · 18 exp to Lv 3"},
                          Case{Limits::MaxLevel, 5, 990, "Lv " + std::to_string(Limits::MaxLevel) + " · the highest level"}})
        EXPECT_EQ(UnitDetail::LevelLine(c.level, c.exp, c.maxExp), c.expected) << c.level << " " << c.exp;
}

TEST(UnitDetail, ShortNamesKeepTheLastWordWhole) {
    // Two spaces in a row count as one break, a single word stays as it is, and an empty name
    // gives an empty one.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Goblin Pickpocket", "G. Pickpocket"}, {"Quartermaster", "Quartermaster"}, {"Old  Grey Rat", "O. G. Rat"}, {"", ""}})
        EXPECT_EQ(Game::ShortName(name), expected) << name;
}

}  // namespace
