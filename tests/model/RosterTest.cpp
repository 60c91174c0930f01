#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/BoosterTemplate.h"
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

// [SECTION] Texts against their numbers. The texts are authored beside the fields that do the work, so
// a change to one and not the other is what this catches: every amount, share, count and target a
// text states must be the skill's own.
struct Stated {
    std::multiset<int> numbers;  // every whole number in the text
    std::set<int> shares;        // the numbers written as a share, "40%"
    bool operator==(const Stated&) const = default;
};

Stated StatedIn(const std::string& text) {
    Stated stated;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        const int number = std::stoi(text.substr(i, end - i));
        stated.numbers.insert(number);
        if (end < text.size() && text[end] == '%') stated.shares.insert(number);
        i = end;
    }
    return stated;
}

int Percent(float share) { return static_cast<int>(std::lround(std::fabs(share) * 100.0f)); }

// What a text of `skill` must say, as distinct numbers (a "+2/+2" states 2 twice, and is read as one 2).
struct Expected {
    std::set<int> numbers;
    std::set<int> shares;
    std::vector<std::string> words;  // each must appear
};

Expected ExpectedOf(const Skill& skill) {
    Expected expected;
    const auto amount = [&](float change) {
        if (change != 0) expected.numbers.insert(static_cast<int>(std::lround(std::fabs(change))));
    };
    const auto share = [&](float change) {
        if (change == 0) return;
        expected.numbers.insert(Percent(change));
        expected.shares.insert(Percent(change));
    };
    bool picks = false;  // the target names whom the cast picks
    switch (skill.type) {
        case Skill::Type::Affect:
            amount(skill.healthChange);
            amount(skill.damageChange);
            picks = true;
            break;
        case Skill::Type::MultiplyAffect:
        case Skill::Type::MultiplySelfAffect:
            share(skill.healthChange);
            share(skill.damageChange);
            picks = true;
            break;
        case Skill::Type::MultiplyEat:
            expected.words.push_back(skill.factor >= 3 ? "twice" : "once");
            break;
        case Skill::Type::SpawnData:
            if (!skill.spawnedHealthSelf) expected.numbers.insert(skill.spawnedHealth);
            if (!skill.spawnedDamageSelf) expected.numbers.insert(skill.spawnedDamage);
            if (skill.spawnedUnit) expected.words.push_back(skill.spawnedUnit->name);
            break;
        case Skill::Type::CopyHealth: picks = true; break;
        case Skill::Type::Experience: expected.numbers.insert(skill.expValue); break;
        case Skill::Type::GainGold: expected.numbers.insert(skill.goldValue); break;
        case Skill::Type::SpawnTier:
            expected.numbers.insert(skill.spawnedTier);
            expected.numbers.insert(skill.spawnedLevel);
            break;
        case Skill::Type::GiveBooster:
            if (skill.booster) expected.words.push_back(skill.booster->name);
            picks = true;
            break;
        case Skill::Type::ResetBoostersShop:
        case Skill::Type::None: break;
    }
    if (skill.necessaryGold > 0) expected.numbers.insert(skill.necessaryGold);
    if (picks) {
        using Target = Skill::Target;
        const bool many = skill.target != Target::All && skill.target != Target::Self;
        if (many && skill.count > 1) expected.numbers.insert(skill.count);
        // The selections as they pick (the names of the four sorted ones say the opposite).
        switch (skill.target) {
            case Target::LowestHp: expected.words.push_back("healthiest"); break;
            case Target::HightestHp: expected.words.push_back("least health"); break;
            case Target::LowestDmg: expected.words.push_back("hardest-hitting"); break;
            case Target::HightestDmg: expected.words.push_back("least damage"); break;
            case Target::Random: expected.words.push_back("random"); break;
            case Target::All: expected.words.push_back("every"); break;
            default: break;
        }
    }
    return expected;
}

void ExpectTextMatches(const std::string& text, Expected expected, const std::string& where) {
    const Stated stated = StatedIn(text);
    const std::set<int> numbers(stated.numbers.begin(), stated.numbers.end());
    const auto list = [](const std::set<int>& values) {
        std::string out;
        for (int value : values) out += (out.empty() ? "" : ", ") + std::to_string(value);
        return "{" + out + "}";
    };
    EXPECT_EQ(list(numbers), list(expected.numbers)) << where << ": \"" << text << "\" states other numbers";
    EXPECT_EQ(list(stated.shares), list(expected.shares)) << where << ": \"" << text << "\" states other shares";
    for (const std::string& word : expected.words)
        EXPECT_NE(text.find(word), std::string::npos) << where << ": \"" << text << "\" does not say \"" << word << "\"";
}

TEST_F(RosterTest, EveryTextStatesItsSkillsNumbersAndTarget) {
    for (const Placed& placed : AllSkills())
        if (!placed.skill->description.empty())
            ExpectTextMatches(placed.skill->description, ExpectedOf(*placed.skill), placed.where + ".description");
    // A booster's pop-up shows its own text: its strength and what its skill does, in numbers.
    for (const BoosterTemplate* booster : Content::BoosterTemplates()) {
        Expected expected;
        if (booster->skill.trigger != Skill::Trigger::None) expected = ExpectedOf(booster->skill);
        if (booster->type == BoosterTemplate::Type::Armor || booster->type == BoosterTemplate::Type::Weapon)
            expected.numbers.insert(booster->value);
        ExpectTextMatches(booster->description, expected, IdOf(booster) + ".description");
    }
}

TEST(SkillTextTest, ReadsTheNumbersATextStates) {
    const Stated stated = StatedIn("Friend faints: 2 random enemies lose 75% of their health, +3/+3.");
    EXPECT_EQ(stated.numbers, (std::multiset<int>{2, 3, 3, 75}));
    EXPECT_EQ(stated.shares, std::set<int>{75});
    Skill skill;
    skill.type = Skill::Type::MultiplyAffect;
    skill.target = Skill::Target::Random;
    skill.count = 2;
    skill.healthChange = -0.75f;
    const Expected expected = ExpectedOf(skill);
    EXPECT_EQ(expected.numbers, (std::set<int>{2, 75}));
    EXPECT_EQ(expected.shares, std::set<int>{75});
    EXPECT_EQ(expected.words, std::vector<std::string>{"random"});
}

}  // namespace
