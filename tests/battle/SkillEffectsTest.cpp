/*
 * Casts hand-built skills on small battle lines and checks what they do to health, damage,
 * boosters, the line-up, the log and the pop-ups. A test fills in a Skill, opens a battle with
 * BuildAndOpen and starts the cast as a routine on the master, either through CastNow, which waits
 * for its end, or by hand when the state in the middle of the cast matters. The end of a cast and
 * the arrival of its projectiles are separate moments, so changes carried by projectiles are read
 * after Land. Effects that come without a projectile are read straight after the cast.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Missile.h"
#include "platform/Engine.h"
#include "game/CoinManager.h"
#include "tests/battle/BattleTestFixture.h"
#include "model/RunState.h"

namespace battletest {
namespace {

using Trigger = Skill::Trigger;
using Side = Skill::Side;
using Target = Skill::Target;
using Type = Skill::Type;

class SkillEffectsTest : public BattleTest {
protected:
    // Runs one cast of `skill` by the ally front unit, outside any turn, and waits for it.
    double CastNow(Skill& skill, BattleUnit* caster = nullptr, platform::Ref<BattleUnit> target = nullptr) {
        // Without a caster the front ally casts; without a target the null is passed on, and the
        // skill's own side and target choose who is hit.
        caster = caster ? caster : AllyLine()[0];
        const double start = Now();
        // InnerCast gets the skill itself and not a trigger, so a skill that names no trigger can
        // be run here as well.
        auto handle = master->StartRoutine(caster->InnerCast(skill, target));
        RunUntil([&] { return !handle.IsRunning(); });
        // Slack keeps a wait of exactly 1.0 s from measuring a hair less and failing a >= check;
        // it is far too small to matter to the < 0.05 checks.
        return Now() - start + Slack;
    }
    static constexpr double Slack = 1e-6;  // sums of frame steps round
    void Land() { world.RunFor(0.6); }  // projectiles take 0.5 s
};

// Both changes are cut toward zero before they are applied: -2.7 becomes -2 and takes 10 health to
// 8, 1.5 becomes 1 and takes 4 damage to 5.
TEST_F(SkillEffectsTest, AffectTruncatesAndStartsEveryProjectileInTheSameFrame) {
    Skill skill = MakeSkill({.type = Type::Affect, .side = Side::Enemy, .target = Target::First, .count = 2,
                             .healthChange = -2.7f, .damageChange = 1.5f});
    UnitTemplate& caster = Template("Caster", 10, 1);
    UnitTemplate& e = Template("E", 10, 4);
    BuildAndOpen({Ally(caster)}, {Enemy(e), Enemy(e), Enemy(e)});
    auto handle = master->StartRoutine(AllyLine()[0]->InnerCast(skill, nullptr));
    // No frame has run since StartRoutine, so the four missiles were made in the cast's first
    // step: two targets, each with one for health and one for damage.
    EXPECT_EQ(world.engine().FindObjectsOfType<Missile>().size(), 4u);
    EXPECT_EQ(AllyLine()[0]->animator->LastTrigger(), "Cast");
    Land();
    const auto enemies = EnemyLine().Units();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(enemies[i]->Health(), 8);
        EXPECT_EQ(enemies[i]->Damage(), 5);
    }
    // The third enemy lies beyond the count of 2 and keeps its full health.
    EXPECT_EQ(enemies[2]->Health(), 10);
    // One entry for each wounded enemy, although each of them was hit by two projectiles.
    EXPECT_EQ(master->hurtedUnits.size(), 2u);
}

// One row of the table: the skill, the stats of both units before the cast, and the target's stats
// once everything has landed.
struct AmountCase {
    Type type;
    // For Affect the two changes are flat amounts; for the multiplying types they are factors
    // applied to a stat.
    float healthChange;
    float damageChange;
    int casterHealth, casterDamage;
    int targetHealth, targetDamage;
    // Written as if the target's health were left alone during the flight; the test adds its own
    // 100 on top.
    int expectedHealth, expectedDamage;
};

class AmountTest : public SkillEffectsTest, public ::testing::WithParamInterface<AmountCase> {};

// Raises the target's health while the projectile is in the air, which tells an amount fixed at
// the cast from one worked out on landing.
TEST_P(AmountTest, ComputesTheAmountAtCastTime) {
    const AmountCase& c = GetParam();
    Skill skill = MakeSkill({.type = c.type, .side = Side::Enemy, .target = Target::First,
                             .healthChange = c.healthChange, .damageChange = c.damageChange});
    UnitTemplate& caster = Template("Caster", c.casterHealth, c.casterDamage);
    UnitTemplate& e = Template("E", c.targetHealth, c.targetDamage);
    BuildAndOpen({Ally(caster)}, {Enemy(e)});
    master->StartRoutine(AllyLine()[0]->InnerCast(skill, nullptr));
    // A change that lands meanwhile is not counted into the amount.
    EnemyLine()[0]->SetHealth(c.targetHealth + 100);
    Land();
    // In the first row -0.5 × 7 gives -3, so 107 becomes 104, which is 4 + 100. An amount taken on
    // landing would be -53 and leave 54.
    EXPECT_EQ(EnemyLine()[0]->Health(), c.expectedHealth + 100);
    EXPECT_EQ(EnemyLine()[0]->Damage(), c.expectedDamage);
}

// Negative amounts are cut toward zero too: -0.5 × 5 is -2.5, becomes -2 and leaves 3 damage,
// where rounding down would leave 2. The damage change of MultiplySelfAffect uses the caster's
// damage of 4 for either sign, giving 3 + 2 = 5 and 3 - 2 = 1; unlike the health change, it does
// not switch stats.
INSTANTIATE_TEST_SUITE_P(
    Types, AmountTest,
    ::testing::Values(
        // Half of the target's 7 health, truncated.
        AmountCase{Type::MultiplyAffect, -0.5f, 0, 10, 1, 7, 4, 4, 4},
        AmountCase{Type::MultiplyAffect, 0.5f, 0.5f, 10, 1, 7, 5, 10, 7},
        AmountCase{Type::MultiplyAffect, 0, -0.5f, 10, 1, 7, 5, 7, 3},
        // The damaging form scales with the caster's damage (4), the healing one with its health (9).
        AmountCase{Type::MultiplySelfAffect, -1, 0, 9, 4, 10, 3, 6, 3},
        AmountCase{Type::MultiplySelfAffect, 1, 0, 9, 4, 10, 3, 19, 3},
        AmountCase{Type::MultiplySelfAffect, 0, 0.5f, 9, 4, 10, 3, 10, 5},
        AmountCase{Type::MultiplySelfAffect, 0, -0.5f, 9, 4, 10, 3, 10, 1},
        // 0.7 × 10 in 32-bit floats is 7, as in the shop.
        AmountCase{Type::MultiplyAffect, 0.7f, 0.7f, 10, 1, 10, 10, 17, 17},
        AmountCase{Type::Affect, 2.7f, -2.7f, 9, 4, 10, 5, 12, 3}));

TEST_F(SkillEffectsTest, MultiplySelfAffectHitsEveryTargetWithTheCastersDamage) {
    Skill skill = MakeSkill({.type = Type::MultiplySelfAffect, .side = Side::Enemy, .target = Target::All,
                             .healthChange = -1});
    // The stats are chosen so that a wrong source shows: the caster's damage of 4 leaves 6 health,
    // its health of 9 would leave 1, and the target's own damage of 1 would leave 9.
    UnitTemplate& caster = Template("Caster", 9, 4);
    UnitTemplate& e = Template("E", 10, 1);
    BuildAndOpen({Ally(caster)}, {Enemy(e), Enemy(e)});
    CastNow(skill);
    Land();
    for (BattleUnit* enemy : EnemyLine().Units()) EXPECT_EQ(enemy->Health(), 6);
}

TEST_F(SkillEffectsTest, CopyHealthKeepsTheLastTargetsHealthAndLogsEachTarget) {
    // Two targets are taken in line order and each copy overwrites the one before, so the caster
    // goes from 3 through 5 to 8.
    Skill skill = MakeSkill({.type = Type::CopyHealth, .side = Side::Enemy, .target = Target::First, .count = 2});
    UnitTemplate& caster = Template("Caster", 3, 1);
    UnitTemplate& five = Template("Five", 5, 1);
    UnitTemplate& eight = Template("Eight", 8, 1);
    BuildAndOpen({Ally(caster)}, {Enemy(five), Enemy(eight)});
    CastNow(skill);
    // Read without Land: the copy is complete when the cast ends.
    EXPECT_EQ(AllyLine()[0]->Health(), 8);
    EXPECT_TRUE(world.log().Contains("Five5"));
    EXPECT_TRUE(world.log().Contains("Eight8"));
    EXPECT_TRUE(AllyLine()[0]->animator->History().empty());  // no animation
}

TEST_F(SkillEffectsTest, GiveBoosterReplacesTheTargetsBoosters) {
    BoosterTemplate& shield = Booster("Shield", BoosterTemplate::Type::Armor, 1);
    BoosterTemplate& sword = Booster("Sword", BoosterTemplate::Type::Weapon, 2);
    Skill skill = MakeSkill({.type = Type::GiveBooster, .side = Side::Ally, .target = Target::All});
    skill.booster = &shield;
    UnitTemplate& u = Template("U", 5, 1);
    // One ally starts bare and one with a sword, which covers both giving a first booster and
    // replacing an existing one.
    BuildAndOpen({Ally(u), Ally(u, &sword)}, {Enemy(u)});
    CastNow(skill);
    for (BattleUnit* ally : AllyLine().Units()) {
        // The template and the picture are checked separately, as the unit must change both.
        EXPECT_EQ(ally->GetBoosterTemplate(), &shield);
        EXPECT_EQ(ally->boosterParticleController->Sprite(), shield.sprite);
    }
    EXPECT_EQ(AllyLine()[1]->creationInfo->boosterTemplate, &sword);  // the run's record is untouched
    // The animation plays on the caster, here the front ally, which is also one of the receivers.
    EXPECT_EQ(AllyLine()[0]->animator->LastTrigger(), "GiveBooster");
}

// An unmet gold condition drops the effect, the animation, the pop-up and the wait together, so a
// skill that can't be paid for costs the battle no time.
TEST_F(SkillEffectsTest, AGoldConditionTheCoinsDoNotMeetSkipsTheWholeCastOnBothSides) {
    Skill skill = MakeSkill({.type = Type::Affect, .side = Side::Enemy, .target = Target::First, .duration = 1,
                             .healthChange = -3});
    skill.necessaryGold = 10;
    UnitTemplate& u = Template("U", 10, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    Storage::Run().coinCount = 9;
    // The skill's duration is 1 s; a cast this short shows that the wait is skipped along with the
    // effect.
    EXPECT_LT(CastNow(skill), 0.05);
    // An enemy caster is held to the same coin count of the run.
    EXPECT_LT(CastNow(skill, EnemyLine()[0]), 0.05);
    EXPECT_TRUE(world.engine().FindObjectsOfType<Missile>().empty());
    EXPECT_TRUE(AllyLine()[0]->animator->History().empty());
    EXPECT_FALSE(master->playerSkillPopUp->gameObject().activeSelf());
    EXPECT_FALSE(master->enemySkillPopUp->gameObject().activeSelf());

    // Exactly the necessary amount is enough: the condition fails at 9 and holds at 10.
    Storage::Run().coinCount = 10;
    EXPECT_GE(CastNow(skill), 1.0);
    Land();
    // 10 - 3 from the one cast that ran; had a skipped cast hit this enemy as well, the health
    // would be lower.
    EXPECT_EQ(EnemyLine()[0]->Health(), 7);
}

TEST_F(SkillEffectsTest, EveryCastShowsThePopUpOfItsSide) {
    // Type::None keeps any effect out of the way, so the test also shows that a cast without an
    // effect is still announced.
    Skill skill = MakeSkill({.type = Type::None, .side = Side::Ally, .target = Target::Self});
    skill.description = "Does nothing";
    UnitTemplate& ally = Template("Ally", 5, 1);
    UnitTemplate& enemy = Template("Enemy", 5, 1);
    BuildAndOpen({Ally(ally)}, {Enemy(enemy)});
    SkillPopUp& player = *master->playerSkillPopUp;
    SkillPopUp& foe = *master->enemySkillPopUp;
    // Checked without running a frame, so the pop-up has to open within the first step of the
    // cast.
    master->StartRoutine(EnemyLine()[0]->InnerCast(skill, nullptr));
    EXPECT_TRUE(foe.gameObject().activeSelf());
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_EQ(foe.unitName->text, "Enemy");
    EXPECT_EQ(foe.description->text, "Does nothing");
    // The second cast starts while no time has passed since the first; the two sides use separate
    // pop-ups and do not wait for each other.
    master->StartRoutine(AllyLine()[0]->InnerCast(skill, nullptr));
    EXPECT_TRUE(player.gameObject().activeSelf());
    EXPECT_EQ(player.unitName->text, "Ally");
}

TEST_F(SkillEffectsTest, TypesWithoutABattleEffectStillWaitTheirDuration) {
    UnitTemplate& u = Template("U", 10, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    // Side and target are as wide as possible, so an effect on anyone in either line would have
    // its chance to show.
    for (Type type : {Type::None, Type::MultiplyEat, Type::Experience, Type::GainGold, Type::ResetBoostersShop}) {
        Skill skill = MakeSkill({.type = type, .side = Side::All, .target = Target::All, .duration = 0.5f});
        EXPECT_GE(CastNow(skill), 0.5) << ToString(type);
    }
    // Read after all five casts, so no type in the list may have touched the caster's health or
    // experience.
    EXPECT_EQ(AllyLine()[0]->Health(), 10);
    EXPECT_EQ(AllyLine()[0]->TotalExp(), 0);
}

// Watches one summon halfway: the ally line gets its token at once, the enemy line after the ally
// line's placement time has passed.
TEST_F(SkillEffectsTest, SpawnDataWithSideAllSummonsIntoEachLineInTurn) {
    UnitTemplate& token = Template("Token", 9, 9);
    Skill skill = MakeSkill({.type = Type::SpawnData, .side = Side::All, .target = Target::Last});
    skill.spawnedUnit = &token;
    // The token's health comes from the caster (6) and its damage from spawnedDamage (2); the
    // template's own 9 and 9 are there to show up if either is ignored.
    skill.spawnedHealthSelf = true;
    skill.spawnedDamage = 2;
    UnitTemplate& caster = Template("Caster", 6, 1);
    UnitTemplate& e = Template("E", 5, 1);
    BuildAndOpen({Ally(caster)}, {Enemy(e)});
    master->StartRoutine(AllyLine()[0]->InnerCast(skill, nullptr));
    EXPECT_EQ(AllyLine()[0]->animator->LastTrigger(), "Spawn");
    // An ASSERT, because the lines below index the second unit and must not run when it is
    // missing.
    ASSERT_EQ(Names(AllyLine()), (std::vector<std::string>{"Caster", "Token"}));
    EXPECT_EQ(EnemyLine().Count(), 1);  // the enemy line waits for the ally placement
    BattleUnit* allyToken = AllyLine()[1];
    EXPECT_TRUE(allyToken->belongsToPlayer);
    EXPECT_EQ(allyToken->Health(), 6);
    EXPECT_EQ(allyToken->Damage(), 2);
    // Waits out the ally line's placement time, plus a small margin for the frame in which the
    // enemy summon follows.
    world.RunFor(AllyLine().duration + 0.05);
    ASSERT_EQ(Names(EnemyLine()), (std::vector<std::string>{"E", "Token"}));
    BattleUnit* enemyToken = EnemyLine()[1];
    EXPECT_FALSE(enemyToken->belongsToPlayer);
    EXPECT_TRUE(enemyToken->spriteRenderer->flipX);
    // The master keeps the summoned units in the order they appeared, ally first.
    ASSERT_EQ(master->spawnedUnits.size(), 2u);
    EXPECT_EQ(master->spawnedUnits[0].Get(), allyToken);
    EXPECT_EQ(master->spawnedUnits[1].Get(), enemyToken);
    // Each token has a creation record of its own, so a change to one unit's record cannot reach
    // the other.
    EXPECT_NE(allyToken->creationInfo, enemyToken->creationInfo);
}

TEST_F(SkillEffectsTest, SpawnTierDrawsFromTheTierFolderAndRaisesTheLevelByTheCastersMeasure) {
    Skill skill = MakeSkill({.type = Type::SpawnTier, .side = Side::Ally, .target = Target::First});
    skill.spawnedTier = 1;
    // Level 2 is one step above level 1, so the caster's measure is added once.
    skill.spawnedLevel = 2;
    UnitTemplate& caster = Template("Caster", 6, 1);
    UnitTemplate& e = Template("E", 5, 1);
    // Two casters with the same stats but different experience: 0 for the front one and 11, which
    // is level 2, for the other.
    BuildAndOpen({Ally(caster), Ally(caster, nullptr, 11)}, {Enemy(e)});
    ASSERT_EQ(AllyLine()[1]->lvl, 2);

    CastNow(skill);
    BattleUnit* first = AllyLine()[0];
    ASSERT_NE(skill.spawnedUnit, nullptr);
    EXPECT_EQ(first->creationInfo->unitTemplate, skill.spawnedUnit);  // the draw stays in the record
    EXPECT_EQ(first->TotalExp(), 11);                                 // 0 + 1 * 1 * 10 + 1
    EXPECT_EQ(first->lvl, 2);

    // The first summon went to the front and pushed both casters back one place, so the level-2
    // caster is now at index 2.
    CastNow(skill, AllyLine()[2]);  // the level-2 caster adds 2 * 2 * 10 + 1 per step
    EXPECT_EQ(AllyLine()[0]->TotalExp(), 41);
    // That one step adds 2 × 2 × 10 + 1 = 41 experience, enough for level 3, so spawnedLevel
    // counts steps and does not cap the level reached.
    EXPECT_EQ(AllyLine()[0]->lvl, 3);
}

// An empty folder is reported once and the battle goes on: the cast still waits its duration and
// the line stays as it was.
TEST_F(SkillEffectsTest, SpawnTierOnAnEmptyFolderLogsAndSummonsNothing) {
    Skill skill = MakeSkill({.type = Type::SpawnTier, .side = Side::Ally, .target = Target::First, .duration = 0.2f});
    skill.spawnedTier = 9;
    UnitTemplate& u = Template("U", 6, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    EXPECT_GE(CastNow(skill), 0.2);
    EXPECT_EQ(AllyLine().Count(), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "no unit templates in folder \"Tier 9\" to summon from");
}

TEST_F(SkillEffectsTest, CastRunsTheOwnSkillThenTheBoostersEachWithItsWait) {
    Skill own = MakeSkill({.type = Type::Affect, .trigger = Trigger::Start, .side = Side::Ally, .target = Target::Self,
                           .duration = 0.5f, .healthChange = 1});
    Skill boosted = MakeSkill({.type = Type::Affect, .trigger = Trigger::Start, .side = Side::Ally,
                               .target = Target::Self, .duration = 0.5f, .damageChange = 1});
    BoosterTemplate& charm = Booster("Charm", BoosterTemplate::Type::None, 0, boosted);
    // The unit below gets a span over this template's skills, a view and not a copy, so the
    // template has to outlive its use.
    UnitTemplate& u = Template("U", 5, 1, {own});
    UnitTemplate& plain = Template("Plain", 5, 1);
    BuildAndOpen({Ally(plain)}, {Enemy(plain)});
    BattleUnit* unit = AllyLine()[0];
    // Give the plain unit both skills after the opening, so that only this cast runs them.
    unit->skills = std::span<Skill>(u.skills);
    unit->SetBoosterTemplate(&charm);
    // The opening wrote messages of its own; clearing them lets the exact comparison below see
    // this cast alone.
    world.log().entries.clear();
    const double start = Now();
    auto handle = master->StartRoutine(unit->Cast(Trigger::Start, nullptr));
    RunUntil([&] { return !handle.IsRunning(); });
    // Two waits of 0.5 s add up to 1.0 s because the skills run one after the other; side by side
    // they would end after 0.5 s.
    EXPECT_GE(Now() - start + Slack, 1.0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "2"}));
    Land();
    // The health point comes from the unit's own skill (5 + 1) and the damage point from the
    // booster's skill (1 + 1), so both must have run, each once.
    EXPECT_EQ(unit->Health(), 6);
    EXPECT_EQ(unit->Damage(), 2);

    // A cast that answers neither ends at once.
    auto none = master->StartRoutine(unit->Cast(Trigger::Hurt, nullptr));
    // No frame runs between the start and this check, so the routine finishes inside StartRoutine.
    EXPECT_FALSE(none.IsRunning());
}

TEST_F(SkillEffectsTest, AGivenTargetIsTheOnlyTargetWhateverTheSkillSays) {
    Skill skill = MakeSkill({.type = Type::Affect, .side = Side::Enemy, .target = Target::All, .count = 5,
                             .healthChange = -2});
    UnitTemplate& u = Template("U", 10, 1);
    BuildAndOpen({Ally(u), Ally(u)}, {Enemy(u), Enemy(u)});
    // The second ally is passed as the target of a skill aimed at all enemies, so side, target and
    // count are all overridden.
    CastNow(skill, AllyLine()[0], AllyLine()[1]);
    Land();
    EXPECT_EQ(AllyLine()[1]->Health(), 8);
    EXPECT_EQ(AllyLine()[0]->Health(), 10);
    for (BattleUnit* enemy : EnemyLine().Units()) EXPECT_EQ(enemy->Health(), 10);
}

// A unit that has fallen keeps its line index, and its Faint skill chooses from there even when
// the line closes up behind it.
TEST_F(SkillEffectsTest, AFallenCasterSelectsFromItsFormerPlace) {
    // Faint: heal the unit that stood in front of it.
    Skill skill = MakeSkill({.type = Type::Affect, .trigger = Trigger::Faint, .side = Side::Ally,
                             .target = Target::Next, .healthChange = 5});
    UnitTemplate& a = Template("A", 10, 1);
    // One health point, so the single hit of 5 below is certain to bring it down.
    UnitTemplate& x = Template("X", 1, 1, {skill});
    UnitTemplate& c = Template("C", 10, 1);
    UnitTemplate& e = Template("E", 10, 1);
    BuildAndOpen({Ally(a), Ally(x), Ally(c)}, {Enemy(e)});
    BattleUnit* fallen = AllyLine()[1];
    fallen->GetDamage(5, {});
    Land();
    EXPECT_EQ(fallen->lineIndex, 1);
    world.backend().Key(platform::Key::Z);
    // Plays out the turn that the key starts, then gives a heal still in the air time to land.
    world.Frames(1);
    RunUntil([&] { return master->readyToFight; });
    Land();
    EXPECT_EQ(AllyLine()[0]->Health(), 14);  // 10, one blow, the heal
    // The unit behind the fallen one is at full health: it took neither the blow nor the heal.
    EXPECT_EQ(AllyLine()[1]->Health(), 10);
}

}  // namespace
}  // namespace battletest
