/*
 * Tests what blows and skill effects do to units, and the movements that go with them. Most tests
 * open a battle but play no turn: they start DoDamage, Die or an effect on the units directly and
 * let the world run just long enough for it to land. Results are then read from the units, from
 * the animator's history and from the master's lists of hurt and fallen units. Missile, Impact and
 * Appearance are also tested on objects of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "battle/Appearance.h"
#include "battle/Impact.h"
#include "battle/Missile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {

using Type = BoosterTemplate::Type;
using platform::Vec3;

class CombatTest : public BattleTest {
protected:
    // Both front units strike once; returns when the blows have landed.
    void Exchange() {
        // Both units are picked before either strikes, because a felled unit leaves its line and
        // Front would then give another one.
        BattleUnit* ally = AllyLine().Front();
        BattleUnit* enemy = EnemyLine().Front();
        ally->StartRoutine(ally->DoDamage(enemy));
        enemy->StartRoutine(enemy->DoDamage(ally));
        // A little longer than the wind-up of about 0.3 seconds, so both blows have landed but
        // later effects are mostly still to come.
        world.RunFor(0.35);
    }
    // Searches the whole history, since a later trigger may already have replaced the one in
    // question as the last.
    bool Triggered(const BattleUnit* unit, const std::string& name) const {
        const auto& history = unit->animator->History();
        return std::find(history.begin(), history.end(), name) != history.end();
    }
};

// The blow is the damage less the armour, not below 0, plus the weapon. For {3, 5, 2} that is 0 +
// 2 = 2; adding the weapon before the armour would give 0.
struct BlowCase {
    int damage;
    int armor;   // 0: no armour
    int weapon;  // 0: no weapon
    int dealt;
};

class BlowTest : public CombatTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BlowTest, ArmourReducesTheBlowAndTheWeaponAddsAfterIt) {
    const BlowCase& c = GetParam();
    // A 0 in the case means no booster at all, so the unit gets a null pointer and not a booster
    // of value 0.
    BoosterTemplate* weapon = c.weapon ? &Booster("Sword", Type::Weapon, c.weapon) : nullptr;
    BoosterTemplate* armor = c.armor ? &Booster("Shield", Type::Armor, c.armor) : nullptr;
    UnitTemplate& attacker = Template("Attacker", 20, c.damage);
    UnitTemplate& target = Template("Target", 20, 0);
    BuildAndOpen({Ally(attacker, weapon)}, {Enemy(target, armor)});
    BattleUnit* ally = AllyLine().Front();
    // Only the ally strikes, so the target's loss comes from this one blow.
    ally->StartRoutine(ally->DoDamage(EnemyLine().Front()));
    world.RunFor(0.35);
    EXPECT_EQ(EnemyLine().Front()->Health(), 20 - c.dealt);
    // The first pair is the target's health before the blow and the attacker's own damage; the
    // second is the health left and the amount dealt, weapon and armour included.
    EXPECT_TRUE(world.log().Contains(
        fmt::format("Fight \n Health: 20 Damage: {} \n Health: {} Damage: {}", c.damage, 20 - c.dealt, c.dealt)));
}

INSTANTIATE_TEST_SUITE_P(Blows, BlowTest,
                         ::testing::Values(BlowCase{3, 5, 2, 2}, BlowCase{3, 0, 0, 3}, BlowCase{3, 1, 0, 2},
                                           BlowCase{3, 0, 2, 5}, BlowCase{0, 2, 0, 0}));

TEST_F(CombatTest, BlowsLandAfterTheWindUpInTheSameFrameAndBothAttackersAreHurt) {
    UnitTemplate& ally = Template("Ally", 10, 3);
    UnitTemplate& enemy = Template("Enemy", 10, 4);
    BuildAndOpen({Ally(ally)}, {Enemy(enemy)});
    BattleUnit* a = AllyLine().Front();
    BattleUnit* e = EnemyLine().Front();
    a->StartRoutine(a->DoDamage(e));
    e->StartRoutine(e->DoDamage(a));
    EXPECT_EQ(a->animator->LastTrigger(), "DoDamageRight");
    EXPECT_EQ(e->animator->LastTrigger(), "DoDamageLeft");
    // Stops at the first frame in which either health changes. Finding both changed right after it
    // proves that the blows share a frame.
    RunUntil([&] { return e->Health() != 10 || a->Health() != 10; });
    EXPECT_EQ(e->Health(), 7);
    EXPECT_EQ(a->Health(), 6);  // the same frame
    EXPECT_GE(Now(), 0.3);
    // A blow enters its attacker in the hurt list. The ally's routine was started first, so it
    // comes first.
    ASSERT_EQ(master->hurtedUnits.size(), 2u);
    EXPECT_EQ(master->hurtedUnits[0].Get(), a);
    EXPECT_EQ(master->hurtedUnits[1].Get(), e);
}

TEST_F(CombatTest, AUnitFelledByTheFirstBlowStillStrikes) {
    UnitTemplate& strong = Template("Strong", 10, 9);
    UnitTemplate& weak = Template("Weak", 2, 4);
    BuildAndOpen({Ally(strong)}, {Enemy(weak)});
    BattleUnit* a = AllyLine().Front();
    BattleUnit* e = EnemyLine().Front();
    Exchange();
    // 2 − 9 = −7: health keeps the full loss below zero.
    EXPECT_EQ(e->Health(), -7);  // not clamped
    EXPECT_EQ(a->Health(), 6);
    EXPECT_TRUE(EnemyLine().Empty());
    ASSERT_EQ(master->diedUnits.size(), 1u);
    EXPECT_EQ(master->diedUnits[0].Get(), e);
    // Falling in a fight takes the unit out of the line but leaves its index, here the front
    // place.
    EXPECT_EQ(e->lineIndex, 0);
}

TEST_F(CombatTest, BothFrontUnitsFallWithTheirSidesFightAnimations) {
    // With 3 health and 5 damage on both sides, a single exchange fells both.
    UnitTemplate& u = Template("U", 3, 5);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    BattleUnit* a = AllyLine().Front();
    BattleUnit* e = EnemyLine().Front();
    Exchange();
    // The mark set by a fight selects the side's own death animation; a death without it shows
    // "DieOnSkill".
    EXPECT_TRUE(a->dieOnFight);
    EXPECT_TRUE(e->dieOnFight);
    EXPECT_TRUE(Triggered(a, "DiePlayer"));
    EXPECT_TRUE(Triggered(e, "DieEnemy"));
    EXPECT_EQ(master->diedUnits.size(), 2u);
}

TEST_F(CombatTest, SplashHitsTheWholeOpposingLineWithTheFrontTargetsAmount) {
    BoosterTemplate& splash = Booster("Bomb", Type::Splash);
    BoosterTemplate& shield = Booster("Shield", Type::Armor, 1);
    UnitTemplate& bomber = Template("Bomber", 20, 3);
    UnitTemplate& big = Template("Big", 10, 0);
    UnitTemplate& small = Template("Small", 1, 0);
    BuildAndOpen({Ally(bomber, &splash)}, {Enemy(big, &shield), Enemy(small), Enemy(big), Enemy(big)});
    // A copy of the line taken before the blow. The second unit leaves the line when it falls,
    // which would shift the indices of those behind it.
    std::vector<BattleUnit*> enemies = EnemyLine().Units();
    BattleUnit* a = AllyLine().Front();
    a->StartRoutine(a->DoDamage(enemies[0]));
    world.RunFor(0.35);
    // 3 less 1 of the front unit's armour, for every unit; the one in the middle falls and the pass goes on.
    EXPECT_EQ(enemies[0]->Health(), 8);
    EXPECT_EQ(enemies[1]->Health(), -1);
    EXPECT_EQ(enemies[2]->Health(), 8);
    EXPECT_EQ(enemies[3]->Health(), 8);
    EXPECT_FALSE(enemies[1]->dieOnFight);  // only the front target is marked
    EXPECT_TRUE(Triggered(enemies[1], "DieOnSkill"));
    EXPECT_EQ(EnemyLine().Count(), 3);
    // The attacker is entered once, not once for each of the four units it hit.
    ASSERT_EQ(master->hurtedUnits.size(), 1u);
    EXPECT_EQ(master->hurtedUnits[0].Get(), a);
}

TEST_F(CombatTest, SkillEffectsFlyThenLandWithTheirTriggers) {
    UnitTemplate& u = Template("U", 10, 4);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    BattleUnit* target = EnemyLine().Front();
    const Vec3 from = AllyLine().Front()->MissilePosition();
    target->GetDamage(3, from);
    target->GetHeal(5, from);
    target->GetIncreaseDamage(2, from);
    // Each of the three effects travels on a missile of its own, and nothing changes until it
    // arrives.
    EXPECT_EQ(world.engine().FindObjectsOfType<Missile>().size(), 3u);
    world.RunFor(0.4);
    EXPECT_EQ(target->Health(), 10);  // still in flight
    world.RunFor(0.2);
    // 10 − 3 + 5 = 12, and the maximum rises along with it from 10.
    EXPECT_EQ(target->Health(), 12);
    EXPECT_EQ(target->maxHealth, 12);  // a heal has no cap
    EXPECT_EQ(target->Damage(), 6);
    EXPECT_TRUE(Triggered(target, "GetDamage"));
    EXPECT_TRUE(Triggered(target, "GetHeal"));
    EXPECT_TRUE(Triggered(target, "GetIncreaseDamage"));
    // Of the three effects only the damage marks its target as hurt; the heal and the increase do
    // not.
    ASSERT_EQ(master->hurtedUnits.size(), 1u);
    EXPECT_EQ(master->hurtedUnits[0].Get(), target);
    world.Frames(2);
    EXPECT_TRUE(world.engine().FindObjectsOfType<Missile>().empty());
}

TEST_F(CombatTest, ADecreaseNeverTakesDamageBelowOneAndMarksTheUnitWeak) {
    UnitTemplate& u = Template("U", 10, 4);
    BuildAndOpen({Ally(u), Ally(u), Ally(u)}, {Enemy(u)});
    const std::vector<BattleUnit*> units = AllyLine().Units();
    // From a damage of 4: less 10 and less 3 both stop at 1 (4 − 3 is exactly 1), and less 2 gives
    // 2.
    const int amounts[] = {10, 3, 2};
    const int expected[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) units[i]->GetDecreaseDamage(amounts[i], {});
    world.RunFor(0.6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(units[i]->Damage(), expected[i]) << "decrease of " << amounts[i];
        EXPECT_EQ(units[i]->boosterParticleController->Sprite(), units[i]->weak);
        EXPECT_TRUE(Triggered(units[i], "GetDecreaseDamage"));
    }
}

TEST_F(CombatTest, AFallenUnitStillTakesALandingEffectAndFallsAgainOnSkill) {
    UnitTemplate& u = Template("U", 3, 5);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    BattleUnit* a = AllyLine().Front();
    // This effect is sent first but lands last: it is still in flight when the exchange fells the
    // unit, taking it from 3 to −2.
    a->GetDamage(4, {});
    Exchange();
    EXPECT_EQ(a->lineIndex, 0);
    world.RunFor(0.3);
    // −2 − 4 = −6, so an effect that arrives after the fall still counts in full.
    EXPECT_EQ(a->Health(), -6);
    EXPECT_EQ(a->lineIndex, -1);  // no longer in its line
    // The unit is entered for each of its two deaths, so the list can hold the same unit twice.
    EXPECT_EQ(std::count(master->diedUnits.begin(), master->diedUnits.end(), a), 2);
    // The fight mark stays: the later death still shows the fight animation.
    EXPECT_EQ(a->animator->LastTrigger(), "GetDamage");
    const auto& history = a->animator->History();
    EXPECT_EQ(std::count(history.begin(), history.end(), "DiePlayer"), 2);
}

TEST_F(CombatTest, DieRemovesTheUnitAfterItsDeathDuration) {
    UnitTemplate& u = Template("U", 3, 5);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    // A Ref turns false once its unit is destroyed, where a plain pointer would be left dangling.
    platform::Ref<BattleUnit> a = AllyLine().Front();
    a->StartRoutine(a->Die());
    // The unit counts as dead at once, though its object stays until the death duration has
    // passed. The checks lie 0.05 seconds on either side of that moment.
    EXPECT_FALSE(a->isAlive);
    world.RunFor(a->deathDuration - 0.05);
    EXPECT_TRUE(a);
    world.RunFor(0.1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(AllyLine().Empty());
}

TEST_F(CombatTest, MissileFliesOnAnArcAndRemovesItselfAfterItsFlight) {
    // A second's flight is sixty ticks, so the flight's last placement falls on its end.
    platform::Engine& engine = world.engine();
    engine.RunTick();
    auto* missile = engine.CreateObject("Missile")->AddComponent<Missile>();
    missile->duration = 1;
    missile->peakHigh = 2;
    platform::Ref<Missile> ref(missile);
    // Only the target's x matters to the flight: the missile ends at height 0, not 3, and its z
    // stays 0.
    missile->Execute({4, 3, 1});
    for (int i = 0; i < 30; ++i) engine.RunTick();
    // Thirty of sixty ticks are half the flight: half of the 4.01 it covers, and the top of the
    // arc at peakHigh.
    const Vec3 mid = missile->gameObject().Position();
    EXPECT_NEAR(mid.x, 2.005f, 1e-4);
    EXPECT_NEAR(mid.y, 2.0f, 1e-4);
    EXPECT_EQ(mid.z, 0);
    for (int i = 0; i < 30; ++i) engine.RunTick();
    const Vec3 end = missile->gameObject().Position();
    EXPECT_NEAR(end.x, 4.01f, 1e-4);
    EXPECT_NEAR(end.y, 0.0f, 1e-4);
    EXPECT_EQ(end.z, 0);
    EXPECT_TRUE(ref);
    engine.RunTick();  // the first tick past the flight time
    EXPECT_FALSE(ref);
}

TEST_F(CombatTest, AShakeTakesTwentyStepsAndReturnsToItsRest) {
    platform::GameObject* cameraObject = world.engine().CreateObject("Camera");
    cameraObject->localPosition = {1, 2, -10};
    auto* impact = cameraObject->AddComponent<Impact>(0.4f);
    // The force is a twentieth of the value given: 0.4 / 20 = 0.02.
    EXPECT_FLOAT_EQ(impact->Force(), 0.02f);
    auto handle = impact->StartRoutine(impact->ExecuteRoutine());
    bool moved = false;
    float largest = 0;
    int frames = 0;
    while (handle.IsRunning()) {
        const Vec3 p = cameraObject->localPosition - Vec3(1, 2, -10);
        moved = moved || p.Length() > 0;
        largest = std::max(largest, p.Length());
        EXPECT_EQ(p.z, 0);
        world.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(moved);
    // The bound leaves room for 21 offsets of the full force adding up, 0.42 in all.
    EXPECT_LE(largest, 0.02f * 21 + 1e-5);
    EXPECT_NEAR(frames, 20 * 0.025 * 60, 21);  // each step waits at least a frame
    // Compared exactly, because the rest position has to be restored and not merely approached;
    // otherwise the camera would drift with each shake.
    EXPECT_EQ(cameraObject->localPosition, Vec3(1, 2, -10));
}

TEST_F(CombatTest, EveryBlowShakesTheMainCamera) {
    UnitTemplate& u = Template("U", 10, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    platform::GameObject& camera = platform::Camera::Main()->gameObject();
    const Vec3 rest = camera.localPosition;
    Exchange();
    world.Frames(1);
    EXPECT_NE(camera.localPosition, rest);
    // The two shakes of an exchange overlap; the camera still ends where it was.
    world.RunFor(1);
    EXPECT_EQ(camera.localPosition, rest);
}

TEST_F(CombatTest, AppearanceGrowsShrinksAndRemovesItsObject) {
    platform::GameObject* object = world.engine().CreateObject("ChangeHp");
    object->AddComponent<Appearance>();
    platform::Ref<platform::GameObject> ref(object);
    float largest = 0;
    int frames = 0;
    // The object is touched only while the Ref holds, and the cap on frames ends the loop if it is
    // never removed.
    while (ref && frames < 1000) {
        largest = std::max(largest, object->localScale.x);
        world.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(ref);
    // Growth goes in steps, so the largest scale may pass 1.5, but by less than 0.02.
    EXPECT_GE(largest, 1.5f);
    EXPECT_LT(largest, 1.52f);
    // About 41 frames up, 41 down, then a second.
    EXPECT_NEAR(frames, 41 + 41 + 60, 4);
}

TEST_F(CombatTest, TimeScaleZeroHoldsBlowsFlightsShakesAndDeaths) {
    UnitTemplate& u = Template("U", 10, 3);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    BattleUnit* a = AllyLine().Front();
    BattleUnit* e = EnemyLine().Front();
    platform::GameObject& camera = platform::Camera::Main()->gameObject();
    // The clock stops before the blow and the heal are started, so 300 frames must not bring
    // either any nearer to landing.
    world.engine().clock.timeScale = 0;
    a->StartRoutine(a->DoDamage(e));
    e->GetHeal(1, {});
    platform::Ref<BattleUnit> dying(AllyLine().Front());
    world.Frames(300);
    EXPECT_EQ(e->Health(), 10);
    Missile* missile = world.engine().FindObjectOfType<Missile>();
    ASSERT_NE(missile, nullptr);
    const Vec3 held = missile->gameObject().Position();
    world.Frames(30);
    EXPECT_EQ(missile->gameObject().Position(), held);

    world.engine().clock.timeScale = 1;
    world.RunFor(0.31);
    // 10 − 3 = 7 shows that the blow has landed while the heal of 1, with its longer flight, is
    // still on its way.
    EXPECT_EQ(e->Health(), 7);
    // Taken in the middle of the shake that the blow set off. With the clock stopped again the
    // camera must stay at this offset, neither shaking on nor returning to rest.
    const Vec3 shaken = camera.localPosition;
    world.engine().clock.timeScale = 0;
    dying->StartRoutine(dying->Die());
    world.Frames(300);
    EXPECT_EQ(camera.localPosition, shaken);
    EXPECT_TRUE(dying);
    world.engine().clock.timeScale = 1;
    world.RunFor(1);
    EXPECT_FALSE(dying);
}

}  // namespace
}  // namespace battletest
