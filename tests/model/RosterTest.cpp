#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Skill.h"
#include "tests/common/TestWorld.h"

// The promises of the shipped roster: enough units and boosters over enough tiers that a run has
// something new to offer at every tier, and every skill type and every trigger that an event fires
// used somewhere, so that each rule is seen in play.
namespace {

// The tier the content's schedule rises to: one rise per listed turn, from 1. A unit outside the tier
// folders (a summon) must stay above it, or the shop and the enemy team would draw it.
std::int32_t HighestScheduledTier() { return 1 + static_cast<std::int32_t>(Content::Settings().tierSchedule.size()); }

class RosterTest : public ::testing::Test {
protected:
    RosterTest() : world_(std::filesystem::path(TAVRINEL_CONTENT_DIR)) {}

    static std::string IdOf(const void* record) { return Content::IdOf(record); }
    static std::string FolderOf(const void* record) { return Content::Catalogue().FolderOf(record); }

    // Every skill record of the content with where it sits, units first.
    struct Placed {
        const Skill* skill;
        std::string where;
        bool booster;
    };
    static std::vector<Placed> AllSkills() {
        std::vector<Placed> skills;
        for (const UnitTemplate* unit : Content::UnitTemplates())
            for (std::size_t i = 0; i < unit->skills.size(); ++i)
                skills.push_back({&unit->skills[i], IdOf(unit) + ".skills[" + std::to_string(i) + "]", false});
        for (const BoosterTemplate* booster : Content::BoosterTemplates())
            skills.push_back({&booster->skill, IdOf(booster) + ".skill", true});
        return skills;
    }

private:
    test::TestWorld world_;
};

TEST_F(RosterTest, HasAtLeast24UnitsOverSixTiersInTheirTierFolders) {
    // Six tiers, each opened by the schedule on a turn of its own.
    EXPECT_EQ(HighestScheduledTier(), 6);
    const auto& schedule = Content::Settings().tierSchedule;
    EXPECT_TRUE(std::is_sorted(schedule.begin(), schedule.end()) &&
                std::adjacent_find(schedule.begin(), schedule.end()) == schedule.end())
        << "the tiers open one at a time";
    std::set<std::int32_t> tiers;
    int offered = 0;
    for (const UnitTemplate* unit : Content::UnitTemplates()) {
        const std::string folder = FolderOf(unit);
        if (folder.rfind("Tier ", 0) == 0) {
            // The shop filters by the field, a SpawnTier cast by the folder: both must agree.
            EXPECT_EQ(folder, Content::TierFolder(unit->tier)) << IdOf(unit) << " sits in the folder of another tier";
            ++offered;
            tiers.insert(unit->tier);
        } else {
            EXPECT_GT(unit->tier, HighestScheduledTier())
                << IdOf(unit) << " in \"" << folder << "\" is not in a tier folder but the shop would offer it";
        }
    }
    EXPECT_GE(offered, 24) << "units in tier folders";
    EXPECT_GE(tiers.size(), 6u) << "distinct tiers of the units in tier folders";
    // Every tier the schedule opens must bring units of its own to the shop: a few, each with a name and
    // a picture no other unit has.
    std::set<std::string> names, pictures;
    for (std::int32_t tier = 1; tier <= HighestScheduledTier(); ++tier)
        EXPECT_GE(Content::UnitTemplatesOfTier(tier).size(), 3u) << "too few units in " << Content::TierFolder(tier);
    for (const UnitTemplate* unit : Content::UnitTemplates()) {
        EXPECT_TRUE(names.insert(unit->name).second) << IdOf(unit) << " shares its name";
        EXPECT_TRUE(pictures.insert(unit->sprite).second) << IdOf(unit) << " shares its picture";
    }
}

TEST_F(RosterTest, HasAtLeast8BoostersOfEveryType) {
    const auto boosters = Content::BoosterTemplates();
    EXPECT_GE(boosters.size(), 8u) << "booster templates";
    std::set<BoosterTemplate::Type> types;
    for (const BoosterTemplate* booster : boosters) types.insert(booster->type);
    for (const auto& entry : BoosterTypeNames)
        EXPECT_TRUE(types.count(entry.value)) << "no booster of type " << entry.name;
}

TEST_F(RosterTest, UsesEverySkillTypeAndEveryTriggerThatFires) {
    std::set<Skill::Type> types;
    std::set<Skill::Trigger> triggers;
    for (const Placed& placed : AllSkills()) {
        types.insert(placed.skill->type);
        triggers.insert(placed.skill->trigger);
    }
    for (const auto& entry : SkillTypeNames)
        EXPECT_TRUE(types.count(entry.value)) << "no unit or booster skill of type " << entry.name;
    for (const auto& entry : SkillTriggerNames) {
        if (entry.value == Skill::Trigger::Merge) continue;  // no event fires it
        EXPECT_TRUE(triggers.count(entry.value)) << "no unit or booster skill with trigger " << entry.name;
    }
}

TEST_F(RosterTest, EveryUnitCanFightAndEveryRecordIsDescribed) {
    for (const UnitTemplate* unit : Content::UnitTemplates()) {
        EXPECT_GE(unit->health, 1) << IdOf(unit) << " would fall before the first blow";
        EXPECT_FALSE(unit->skills.empty()) << IdOf(unit) << " has no skill";
        EXPECT_FALSE(unit->name.empty()) << IdOf(unit) << " has no name";
        EXPECT_FALSE(unit->sprite.empty()) << IdOf(unit) << " has no picture";
    }
    for (const BoosterTemplate* booster : Content::BoosterTemplates()) {
        EXPECT_FALSE(booster->name.empty()) << IdOf(booster) << " has no name";
        EXPECT_FALSE(booster->sprite.empty()) << IdOf(booster) << " has no picture";
        EXPECT_FALSE(booster->description.empty()) << IdOf(booster) << " has no description for its pop-up";
    }
    // The pop-up of a booster shows the booster's description, so only a booster skill that can fire
    // needs words of its own.
    for (const Placed& placed : AllSkills()) {
        if (placed.booster && placed.skill->trigger == Skill::Trigger::None) continue;
        EXPECT_FALSE(placed.skill->description.empty()) << placed.where << " has no description";
    }
}

}  // namespace
