/*
 * Exercises a unit from its creation record to what the player sees: stats, labels, level, skill,
 * booster and floating texts. Construct takes the template and the record's modifiers and
 * experience, and later changes go through SetHealth, SetTotalExp and SetBoosterTemplate, which
 * update the matching parts. TestUnit records the hook calls in healthDepletedCount and
 * levelsReached, so the cases can count reactions as well as read results. Templates come either
 * from the shared test content or from the fixture's own record, and units point into them rather
 * than copying their skills.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Limits.h"
#include "model/Unit.h"
#include "platform/ui/ParticleEffect.h"
#include "tests/common/TestUnits.h"
#include "tests/common/TestWorld.h"

namespace {

using test::TestUnit;

class UnitTest : public test::GameTest {
protected:
    // The addresses of both templates go into the record, so they must outlive the unit; a
    // temporary will not do. Each unit built here belongs to the player.
    TestUnit* Build(UnitTemplate& unitTemplate, int totalExp = 0, std::vector<UnitModifier> modifiers = {},
                    BoosterTemplate* booster = nullptr) {
        TestUnit* unit = test::MakeUnit<TestUnit>();
        unit->Construct(MakeCreationInfo(&unitTemplate, booster, true, totalExp, std::move(modifiers)));
        return unit;
    }
    // A template made here rather than loaded, for stats the shared content does not have.
    UnitTemplate& Template(int health, int damage, int skillCount = 1) {
        own.name = "Dummy";
        own.sprite = "🪆";
        own.tier = 1;
        own.health = health;
        own.damage = damage;
        // Assign replaces the whole list, so nothing is left of an earlier call, and a count of 0
        // gives a template without skills.
        own.skills.assign(static_cast<std::size_t>(skillCount), Skill{});
        return own;
    }
    // A member rather than a local of Template, because units keep pointers into it. There is one
    // per test, so a second call to Template also changes what units built from the first one
    // point to.
    UnitTemplate own;
};

TEST_F(UnitTest, ConstructShowsTemplateStatsPictureAndBadge) {
    UnitTemplate& mage = test::TestWorld::UnitById("Mage");
    TestUnit* unit = Build(mage);

    EXPECT_TRUE(unit->IsBuilt());
    EXPECT_EQ(unit->name, "Mage");
    EXPECT_EQ(unit->Health(), 2);
    EXPECT_EQ(unit->maxHealth, 2);
    EXPECT_EQ(unit->Damage(), 3);
    EXPECT_EQ(unit->healthUI->text, "2");
    EXPECT_EQ(unit->damageUI->text, "3");
    EXPECT_EQ(unit->lvlNumUI->text, "1");
    EXPECT_EQ(unit->spriteRenderer->picture, "🧙");
    EXPECT_EQ(unit->tierView->Tier(), 1);
    EXPECT_EQ(unit->tierView->diceIcon->picture, "dice1");
    // The unit refers to the template's skill records; it does not copy them.
    EXPECT_EQ(unit->CurrentSkill(), &mage.skills[0]);
    // A fresh unit's health was 0, so building it shows no floating text.
    EXPECT_TRUE(test::FloatingTexts(world.engine()).empty());
}

TEST_F(UnitTest, MissingRecordThrowsAndMissingTemplateOnlyLogs) {
    TestUnit* unit = test::MakeUnit<TestUnit>();
    try {
        unit->Construct(nullptr);
        FAIL() << "expected an exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Template is null");
    }

    auto empty = MakeCreationInfo();
    unit->Construct(empty);
    EXPECT_FALSE(unit->IsBuilt());
    // The record is kept although nothing was built from it.
    EXPECT_EQ(unit->creationInfo, empty);
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_EQ(unit->CurrentSkill(), nullptr);
    const auto lines = world.log().Lines();
    // Exactly one line: the throwing call before it must not have logged anything. The assertion
    // also guards the indexing below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "NULL " + empty->ToString());
    EXPECT_TRUE(lines[0].starts_with("NULL UnitCreationInfo("));
}

TEST_F(UnitTest, SkillFollowsLevelAndFallsBackToTheFirstBeyondTheArray) {
    UnitTemplate& mage = test::TestWorld::UnitById("Mage");  // three skills
    TestUnit* unit = Build(mage);
    for (int level : {1, 2, 3, 4, 7}) {
        // Writing the level directly bypasses experience, so each level can be tried alone. Levels
        // 1 to 3 read skills 0 to 2, while 4 and 7 go back to skill 0, not to the last one.
        unit->lvl = level;
        const std::size_t expected = level <= 3 ? static_cast<std::size_t>(level - 1) : 0;
        EXPECT_EQ(unit->CurrentSkill(), &mage.skills[expected]) << "level " << level;
    }

    TestUnit* squire = Build(test::TestWorld::UnitById("Squire"));  // one skill
    for (int level : {1, 2, 3}) {
        squire->lvl = level;
        EXPECT_EQ(squire->CurrentSkill(), &test::TestWorld::UnitById("Squire").skills[0]);
    }
}

TEST_F(UnitTest, TemplateWithoutSkillsHasNoSkillButMayCarryABoosterTrigger) {
    TestUnit* hermit = Build(test::TestWorld::UnitById("Hermit"), 25);
    EXPECT_EQ(hermit->CurrentSkill(), nullptr);
    EXPECT_EQ(hermit->lvl, 2);
    // Having no skill is not the same as having a skill whose trigger is None, so even this query
    // answers false.
    EXPECT_FALSE(hermit->HasTrigger(Skill::Trigger::None));
    EXPECT_FALSE(hermit->HasTrigger(Skill::Trigger::Hurt));

    hermit->SetBoosterTemplate(&test::TestWorld::BoosterById("Sword"));
    EXPECT_TRUE(hermit->HasTrigger(Skill::Trigger::Hurt));
}

TEST_F(UnitTest, BoosterSkillAddsItsTriggerToTheUnitsOwn) {
    TestUnit* mage = Build(test::TestWorld::UnitById("Mage"), 0, {}, &test::TestWorld::BoosterById("Sword"));
    EXPECT_TRUE(mage->HasTrigger(Skill::Trigger::Start));  // own skill
    EXPECT_TRUE(mage->HasTrigger(Skill::Trigger::Hurt));   // booster's skill
    EXPECT_FALSE(mage->HasTrigger(Skill::Trigger::Faint));

    // Only the booster's share goes: triggers are looked up from the current booster and are not
    // merged into the unit for good.
    mage->SetBoosterTemplate(nullptr);
    EXPECT_FALSE(mage->HasTrigger(Skill::Trigger::Hurt));
}

// One row of the level table. The bar is the expected horizontal scale of the bar object, from 0
// for empty to 1 for full.
struct LevelCase {
    int expFactor;
    int totalExp;
    int level;
    float bar;
};

class UnitLevelTest : public UnitTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UnitLevelTest, ExperienceGivesLevelAndBar) {
    const LevelCase& c = GetParam();
    TestUnit* unit = test::MakeUnit<TestUnit>();
    // The factor must be set before Construct, which already turns experience into levels; that is
    // why this case does not use Build.
    unit->expFactor = c.expFactor;
    unit->Construct(MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, c.totalExp));

    EXPECT_EQ(unit->lvl, c.level);
    EXPECT_EQ(unit->lvlNumUI->text, std::to_string(c.level));
    EXPECT_FLOAT_EQ(unit->lvlBarUI->gameObject().localScale.x, c.bar);
    EXPECT_FLOAT_EQ(unit->lvlBarUI->gameObject().localScale.y, 1);
    EXPECT_EQ(unit->TotalExp(), c.totalExp);
    // The hook runs once for each level above the first, so a unit that stays at level 1 has an
    // empty list.
    EXPECT_EQ(static_cast<int>(unit->levelsReached.size()), c.level - 1);
}

// The rows with a positive factor fit one rule: at level n the bar is (total - factor * (n - 1)) /
// (factor * n), and the level rises only when that exceeds 1. With factor 10, a total of 30 gives
// (30 - 10) / 20 = 1 at level 2 and stays there, while 31 passes it. At level 4, 51 gives (51 -
// 30) / 40 = 21/40. Level 3 is the exception and shows a full bar whatever the remainder.
INSTANTIATE_TEST_SUITE_P(Levels, UnitLevelTest,
                         ::testing::Values(LevelCase{10, 0, 1, 0.f},          // empty bar
                                           LevelCase{10, 10, 1, 1.f},         // 10/10: full, still level 1
                                           LevelCase{10, 11, 2, 1.f / 20},    // level 2 shows 1/20
                                           LevelCase{10, 30, 2, 20.f / 20},   //
                                           LevelCase{10, 31, 3, 1.f},         // two levels at once; level 3 is full
                                           LevelCase{10, 51, 4, 21.f / 40},   // no cap; the bar is not full at 4
                                           LevelCase{3, 4, 2, 1.f / 6},       // another factor
                                           LevelCase{0, 25, 1, 1.f},          // factor 0: no level, no division
                                           LevelCase{-5, 25, 1, 1.f}),        // nor a negative factor
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a minus sign is spelled out: factor -5 with 25 experience
                             // becomes FactorMinus5Exp25.
                             const int factor = info.param.expFactor;
                             return "Factor" + (factor < 0 ? "Minus" + std::to_string(-factor) : std::to_string(factor)) +
                                    "Exp" + std::to_string(info.param.totalExp);
                         });

TEST_F(UnitTest, LevelRisesStepByStepAndNeverFalls) {
    TestUnit* unit = Build(test::TestWorld::UnitById("Dragon"), 31);
    EXPECT_EQ(unit->levelsReached, (std::vector<int>{2, 3}));

    // The lower total is written to the record, but the level stays at 3 and the hook is not
    // called.
    unit->SetTotalExp(5);
    EXPECT_EQ(unit->lvl, 3);
    EXPECT_EQ(unit->creationInfo->totalExp, 5);
    EXPECT_EQ(unit->levelsReached.size(), 2u);

    // Only the newly reached level 4 is reported; 2 and 3 are not announced a second time.
    unit->SetTotalExp(51);
    EXPECT_EQ(unit->levelsReached, (std::vector<int>{2, 3, 4}));
}

TEST_F(UnitTest, AnyAmountOfExperienceStopsAtTheLevelCap) {
    // One hook call per level: the cap bounds the level-up casts of a flood of experience.
    TestUnit* unit = Build(test::TestWorld::UnitById("Dragon"), std::numeric_limits<int>::max());
    // The level stops at the cap while the total is stored unchanged. Counting from level 1, that
    // makes MaxLevel - 1 hook calls.
    EXPECT_EQ(unit->lvl, Limits::MaxLevel);
    EXPECT_EQ(unit->levelsReached.size(), static_cast<std::size_t>(Limits::MaxLevel - 1));
    EXPECT_EQ(unit->TotalExp(), std::numeric_limits<int>::max());
}

TEST_F(UnitTest, LevelHookSeesTheNewLevelsSkill) {
    // The shop unit starts its LevelUp cast from this hook, with the skill of the level just reached.
    struct Recorder : TestUnit {
        std::vector<const Skill*> skillsSeen;
        void OnLevelReached() override { skillsSeen.push_back(CurrentSkill()); }
    };
    UnitTemplate& mage = test::TestWorld::UnitById("Mage");
    Recorder* unit = test::MakeUnit<Recorder>();
    // A total of 31 crosses two levels within one Construct. The hook must run after each single
    // step, since a call made only at the end would see the third skill twice.
    unit->Construct(MakeCreationInfo(&mage, nullptr, true, 31));
    EXPECT_EQ(unit->skillsSeen, (std::vector<const Skill*>{&mage.skills[1], &mage.skills[2]}));
}

TEST_F(UnitTest, FloatingTextShowsDifferenceInColourAtItsPoint) {
    TestUnit* unit = Build(Template(5, 1));
    unit->gameObject().localPosition = {3, 4};

    unit->SetHealth(5);  // unchanged
    EXPECT_TRUE(test::FloatingTexts(world.engine()).empty());

    unit->SetHealth(2);
    unit->SetHealth(9);
    const auto texts = test::FloatingTexts(world.engine());
    ASSERT_EQ(texts.size(), 2u);
    // The sign is U+2212, the typographic minus, not the ASCII hyphen used by the health label for
    // negative values.
    EXPECT_EQ(texts[0]->text, "\u22123");
    EXPECT_EQ(texts[0]->color, test::DamageTextColor);
    EXPECT_EQ(texts[1]->text, "+7");
    EXPECT_EQ(texts[1]->color, test::HealTextColor);
    // Placed at the point, as its child: it goes where the unit goes and is gone with it.
    EXPECT_EQ(texts[0]->gameObject().Parent(), unit->hpChangeTextPoint.Get());
    // The unit stands at {3, 4}, so the point lies one above it.
    EXPECT_EQ(texts[0]->gameObject().Position(), (platform::Vec3{3, 5}));
    unit->gameObject().Destroy();
    // The check for the vanished texts comes after a frame, which gives the destruction time to
    // take effect.
    world.Frames(1);
    EXPECT_TRUE(test::FloatingTexts(world.engine()).empty());
}

TEST_F(UnitTest, FloatingTextNameAlwaysCarriesTheMatchEndMarker) {
    TestUnit* unit = Build(Template(5, 1));
    // This blueprint names its object "Popup", a name of its own choosing, and the text must still
    // turn up in the FloatingTexts lookup.
    unit->hpChangeTextBlueprint = platform::Blueprint<platform::TextLabel>([](platform::GameObject* parent) {
        return platform::Engine::Current().CreateObject("Popup", parent)->AddComponent<platform::TextLabel>();
    });
    unit->SetHealth(4);
    ASSERT_EQ(test::FloatingTexts(world.engine()).size(), 1u);
}

TEST_F(UnitTest, HealthFromZeroShowsNoTextAndLethalValuesReachTheHook) {
    TestUnit* unit = Build(Template(3, 1));
    unit->SetHealth(0);
    // Reaching 0 does both: it shows the loss as a text and calls the hook.
    EXPECT_EQ(unit->healthDepletedCount, 1);
    EXPECT_EQ(test::FloatingTexts(world.engine()).size(), 1u);

    unit->SetHealth(4);  // from 0: no text
    EXPECT_EQ(test::FloatingTexts(world.engine()).size(), 1u);

    unit->SetHealth(-2);  // not clamped
    EXPECT_EQ(unit->Health(), -2);
    EXPECT_EQ(unit->healthUI->text, "-2");
    unit->SetHealth(-5);  // already fallen: reported again
    // Three calls in all, for 0, -2 and -5. The rise to 4 in between adds none, and a unit already
    // below zero is not exempt.
    EXPECT_EQ(unit->healthDepletedCount, 3);
}

TEST_F(UnitTest, HealAboveTheMaximumRaisesIt) {
    TestUnit* unit = Build(Template(5, 1));
    unit->SetHealth(3);
    EXPECT_EQ(unit->maxHealth, 5);
    // 12 exceeds the maximum of 5 and becomes the new one; the later drop to 2 leaves it at 12.
    unit->SetHealth(12);
    EXPECT_EQ(unit->maxHealth, 12);
    unit->SetHealth(2);
    EXPECT_EQ(unit->maxHealth, 12);
}

TEST_F(UnitTest, ModifiersOfBothKindsAddToTheTemplateStats) {
    TestUnit* unit = Build(Template(5, 4), 0, {UnitModifier(3, 2, true), UnitModifier(1, 1, false)});
    // Health is 5 + 2 + 1 and damage 4 + 3 + 1, so both come to 8; the maximum includes the
    // modifiers too.
    EXPECT_EQ(unit->Health(), 8);
    EXPECT_EQ(unit->maxHealth, 8);
    EXPECT_EQ(unit->Damage(), 8);
    EXPECT_EQ(unit->damageUI->text, "8");
}

TEST_F(UnitTest, RecordWithoutModifierListUsesTheTemplateStats) {
    auto info = MakeCreationInfo();
    // The template is filled in by hand on an otherwise empty record, so the modifier list stays
    // absent, and Construct must not read through it.
    info->unitTemplate = &Template(5, 4);
    TestUnit* unit = test::MakeUnit<TestUnit>();
    unit->Construct(info);
    EXPECT_EQ(unit->Health(), 5);
    EXPECT_EQ(unit->Damage(), 4);
}

TEST_F(UnitTest, ZeroHealthAfterModifiersIsReportedWhileBuilding) {
    TestUnit* unit = Build(Template(2, 1), 0, {UnitModifier(0, -2, true)});
    EXPECT_EQ(unit->Health(), 0);
    // 2 - 2 = 0 is reached inside Construct, and the hook is called from there without any later
    // SetHealth.
    EXPECT_EQ(unit->healthDepletedCount, 1);
}

TEST_F(UnitTest, BoosterSetterMovesThePictureButNotTheRecord) {
    BoosterTemplate& shield = test::TestWorld::BoosterById("Shield");
    BoosterTemplate& sword = test::TestWorld::BoosterById("Sword");
    TestUnit* unit = Build(test::TestWorld::UnitById("Squire"), 0, {}, &shield);
    auto* particle = unit->boosterParticleController->GetComponent<platform::ParticleEffect>();
    EXPECT_EQ(unit->GetBoosterTemplate(), &shield);
    EXPECT_EQ(particle->sheetPicture, shield.sprite);
    EXPECT_TRUE(particle->IsPlaying());

    unit->SetBoosterTemplate(&sword);
    // The record still names the booster the unit was built with; the setter changes only the
    // unit's current one.
    EXPECT_EQ(unit->creationInfo->boosterTemplate, &shield);
    EXPECT_EQ(unit->boosterParticleController->Sprite(), sword.sprite);

    // Losing the booster takes its particles along.
    unit->SetBoosterTemplate(nullptr);
    EXPECT_EQ(unit->GetBoosterTemplate(), nullptr);
    EXPECT_FALSE(particle->IsPlaying());
    EXPECT_EQ(particle->sheetPicture, "");
    EXPECT_EQ(unit->boosterParticleController->Sprite(), "");

    // A mark that replaced the booster's picture (a weakened unit's) is not the booster's to take.
    unit->SetBoosterTemplate(&shield);
    // The picture now differs from the shield's, which is what keeps the removal below from
    // clearing it.
    unit->boosterParticleController->SetSprite("weak");
    unit->SetBoosterTemplate(nullptr);
    EXPECT_TRUE(particle->IsPlaying());
    EXPECT_EQ(particle->sheetPicture, "weak");
}

TEST_F(UnitTest, PartsDestroyedEarlyReadAsAbsent) {
    TestUnit* unit = Build(Template(5, 1));
    unit->healthUI->gameObject().Destroy();
    // Destroying the parent takes the bar along, so the unit loses a part that was not destroyed
    // by name.
    unit->lvlBarUI->gameObject().Parent()->Destroy();
    world.Frames(1);
    EXPECT_FALSE(unit->healthUI);
    // Both setters would normally write to the destroyed parts. They must skip those and still
    // update the numbers; a total of 40 lies between 30 and 50 and so gives level 3.
    unit->SetHealth(3);
    unit->SetTotalExp(40);
    EXPECT_EQ(unit->Health(), 3);
    EXPECT_EQ(unit->lvl, 3);
}

TEST(UnitModifierTest, FromSkillTruncatesTowardZero) {
    struct Case {
        float damageChange, healthChange, factor;
        int damage, health;
    };
    // The factor multiplies before the fraction is cut: -3 * 1.5 = -4.5 becomes -4, not -5. Values
    // beyond int end at its limits, where a plain cast would be undefined. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    for (const Case& c : {Case{1.5f, -2.7f, 1, 1, -2}, Case{-0.9f, 0.9f, 1, 0, 0}, Case{2, -3, 1.5f, 3, -4},
                          Case{1e20f, -1e20f, 1, 2147483647, -2147483647 - 1}}) {
        Skill skill;
        skill.damageChange = c.damageChange;
        skill.healthChange = c.healthChange;
        skill.factor = c.factor;
        skill.isPerma = true;
        const UnitModifier modifier(skill);
        EXPECT_EQ(modifier, UnitModifier(c.damage, c.health, true)) << c.damageChange << " " << c.healthChange;
    }
}

}  // namespace
