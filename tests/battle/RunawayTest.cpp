// Content that would keep a battle busy for ever, or push a figure past its range: every such battle
// ends through the match-end test within a bounded number of frames, and every figure stops at the
// end of its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "model/Limits.h"
#include "platform/Engine.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {

using Trigger = Skill::Trigger;
using Side = Skill::Side;
using Target = Skill::Target;
using Type = Skill::Type;

constexpr int Top = std::numeric_limits<int>::max();

Skill Summon(Trigger trigger, UnitTemplate* unit, int health, Target target = Target::Last) {
    Skill skill = MakeSkill({.type = Type::SpawnData, .trigger = trigger, .side = Side::Ally, .target = target});
    skill.spawnedUnit = unit;
    skill.spawnedHealth = health;
    skill.spawnedDamage = 1;
    return skill;
}

struct LoopCase {
    const char* label;
    // Makes the teams from templates of the test's own.
    std::function<void(BattleTest& test, std::vector<std::shared_ptr<UnitCreationInfo>>& allies,
                       std::vector<std::shared_ptr<UnitCreationInfo>>& enemies)>
        teams;
    Master::Result result;
    bool cut;  // ended by the limit on resolution passes, which is logged
};

class RunawayTest : public BattleTest, public ::testing::WithParamInterface<LoopCase> {
public:
    using BattleTest::Ally;
    using BattleTest::Enemy;
    using BattleTest::Template;
};

// These loops need content that no load check refuses (the loader refuses a summon with health 0,
// but the templates here are made in code, as a SpawnTier pick of a 0-health template would be).
TEST_P(RunawayTest, ALoopingBattleEndsThroughTheMatchEndTest) {
    const LoopCase& c = GetParam();
    std::vector<std::shared_ptr<UnitCreationInfo>> allies, enemies;
    c.teams(*this, allies, enemies);
    BuildAndOpen(allies, enemies);
    master->SetAutoPlay(true);
    std::size_t longest = 0;
    // 64 passes of a death, a repositioning and a few casts each take about 90 s of battle time.
    RunUntil(
        [&] {
            longest = std::max({longest, master->allyLine->Units().size(), master->enemyLine->Units().size()});
            return master->matchEnded;
        },
        20000);
    EXPECT_EQ(master->result, c.result);
    EXPECT_LE(longest, static_cast<std::size_t>(Limits::MaxLineSize));
    const auto errors = Errors();
    const bool logged = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("without settling; the battle ends") != std::string::npos;
    });
    EXPECT_EQ(logged, c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, RunawayTest,
    ::testing::Values(
        LoopCase{"FriendFaintsSummonsAUnitThatFallsAsItComes",
                 [](BattleTest& t, auto& allies, auto& enemies) {
                     auto& test = static_cast<RunawayTest&>(t);
                     UnitTemplate& husk = test.Template("Husk", 1, 1);
                     UnitTemplate& mourner = test.Template("Mourner", 50, 1, {Summon(Trigger::FriendFaints, &husk, 0)});
                     UnitTemplate& victim = test.Template("Victim", 1, 1);
                     UnitTemplate& giant = test.Template("Giant", 50, 5);
                     allies = {RunawayTest::Ally(victim), RunawayTest::Ally(mourner)};
                     enemies = {RunawayTest::Enemy(giant)};
                 },
                 Master::Result::Draw, true},
        LoopCase{"AUnitThatSummonsItselfWithoutHealthOnFaint",
                 [](BattleTest& t, auto& allies, auto& enemies) {
                     auto& test = static_cast<RunawayTest&>(t);
                     UnitTemplate& phoenix = test.Template("Phoenix", 1, 1);
                     phoenix.skills = {Summon(Trigger::Faint, &phoenix, 0, Target::Self)};
                     UnitTemplate& guard = test.Template("Guard", 50, 1);
                     UnitTemplate& giant = test.Template("Giant", 50, 5);
                     allies = {RunawayTest::Ally(phoenix), RunawayTest::Ally(guard)};
                     enemies = {RunawayTest::Enemy(giant)};
                 },
                 Master::Result::Draw, true},
        LoopCase{"FriendSummonedSummonsFillOnlyTheLine",
                 [](BattleTest& t, auto& allies, auto& enemies) {
                     auto& test = static_cast<RunawayTest&>(t);
                     UnitTemplate& imp = test.Template("Imp", 1, 1);
                     imp.skills = {Summon(Trigger::FriendSummoned, &imp, 1)};
                     UnitTemplate& caller = test.Template("Caller", 100, 10, {Summon(Trigger::Start, &imp, 1)});
                     UnitTemplate& giant = test.Template("Giant", 60, 1);
                     allies = {RunawayTest::Ally(caller)};
                     enemies = {RunawayTest::Enemy(giant)};
                 },
                 Master::Result::Win, false}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.label); });

// A summon aimed at All, None or Adjacent has no place in a line: it is not made, so neither are the
// greetings of its friends, which would summon again, twice for each, without end.
class UnplacedSummonTest : public BattleTest, public ::testing::WithParamInterface<Target> {};

TEST_P(UnplacedSummonTest, IsNotMadeNorGreeted) {
    const Target target = GetParam();
    UnitTemplate& bee = Template("Bee", 1, 1);
    UnitTemplate& spawner = Template("Spawner", 50, 10, {Summon(Trigger::Start, &bee, 1, target)});
    UnitTemplate& echo = Template("Echo", 50, 10, {Summon(Trigger::FriendSummoned, &bee, 1, target)});
    BuildAndOpen({Ally(spawner), Ally(echo), Ally(echo)}, {Enemy(Template("Giant", 60, 1))});
    RunToEnd();
    EXPECT_EQ(master->result, Master::Result::Win);
    EXPECT_TRUE(world.log().Contains(fmt::format("Spawner summons no Bee: target {} gives it no place in a line",
                                                 NameIn(SkillTargetNames, target))));
    const auto lines = world.log().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1"), 1) << "only Spawner's own cast, no greetings";
}

INSTANTIATE_TEST_SUITE_P(Targets, UnplacedSummonTest, ::testing::Values(Target::All, Target::None, Target::Adjacent),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(NameIn(SkillTargetNames, info.param));
                         });

// Figures at the ends of the 32-bit range stop there instead of wrapping round.
struct ExtremeCase {
    const char* label;
    Type type;
    float healthChange;
    int targetHealth;
    int expectedHealth;
};

class ExtremeTest : public BattleTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P(ExtremeTest, StatChangesSaturate) {
    const ExtremeCase& c = GetParam();
    Skill skill = MakeSkill({.type = c.type, .side = Side::Ally, .target = Target::All, .healthChange = c.healthChange});
    UnitTemplate& caster = Template("Caster", 10, 1);
    UnitTemplate& friendly = Template("Friend", c.targetHealth, 1);
    BuildAndOpen({Ally(caster), Ally(friendly)}, {Enemy(caster)});
    auto handle = master->StartRoutine(AllyLine()[0]->InnerCast(skill, nullptr));
    RunUntil([&] { return !handle.IsRunning(); });
    world.RunFor(0.6);  // the projectiles land
    EXPECT_EQ(AllyLine().Count(), 2);
    EXPECT_EQ(AllyLine()[1]->Health(), c.expectedHealth);
}

INSTANTIATE_TEST_SUITE_P(
    Saturation, ExtremeTest,
    ::testing::Values(ExtremeCase{"HealNearTheTop", Type::Affect, 100, Top - 10, Top},
                      ExtremeCase{"HugeProportionalHeal", Type::MultiplyAffect, 3e38f, 5, Top},
                      ExtremeCase{"HugeSelfProportionalHeal", Type::MultiplySelfAffect, 3e38f, 5, Top}),
    [](const ::testing::TestParamInfo<ExtremeCase>& info) { return std::string(info.param.label); });

using ExtremeBattleTest = BattleTest;

TEST_F(ExtremeBattleTest, AWeaponOnTheStrongestBlowSaturates) {
    BoosterTemplate& sword = Booster("Sword", BoosterTemplate::Type::Weapon, 5);
    UnitTemplate& titan = Template("Titan", 10, Top - 1);
    UnitTemplate& wall = Template("Wall", Top, 1);
    BuildAndOpen({Ally(titan, &sword)}, {Enemy(wall)});
    RunTurn();
    // Top - 1 + 5 saturates at Top: exactly the wall's health, so it falls, and nothing wrapped.
    EXPECT_TRUE(master->matchEnded);
    EXPECT_EQ(master->result, Master::Result::Win);
}

TEST_F(ExtremeBattleTest, ASummonAskedPastTheLevelCapStopsAtTheCap) {
    Skill raise = MakeSkill({.type = Type::SpawnTier, .side = Side::Ally, .target = Target::Last});
    raise.spawnedTier = 1;
    raise.spawnedLevel = Top;
    UnitTemplate& caller = Template("Caller", 10, 1);
    BuildAndOpen({Ally(caller)}, {Enemy(caller)});
    auto handle = master->StartRoutine(AllyLine()[0]->InnerCast(raise, nullptr));
    RunUntil([&] { return !handle.IsRunning(); });
    ASSERT_EQ(AllyLine().Count(), 2);
    EXPECT_EQ(AllyLine()[1]->lvl, Limits::MaxLevel);
}

}  // namespace
}  // namespace battletest
