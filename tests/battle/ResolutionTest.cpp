#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "model/Limits.h"
#include "platform/Engine.h"
#include "platform/ui/ParticleEffect.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {

using Trigger = Skill::Trigger;
using Side = Skill::Side;
using Target = Skill::Target;
using Type = Skill::Type;

// A cast that does nothing but mark itself: its "Cast" animation trigger, with a short wait.
Skill Marker(Trigger trigger) { return MakeSkill({.type = Type::Affect, .trigger = trigger, .target = Target::Self}); }

using ResolutionTest = BattleTest;

TEST_F(ResolutionTest, APassWithNothingToResolveRunsNoCastAndEndsAtOnce) {
    UnitTemplate& u = Template("U", 10, 1, {Marker(Trigger::Hurt)});
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    auto handle = master->StartRoutine(master->UseSkillsBetweenState());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(master->matchEnded);
    EXPECT_TRUE(AllyLine()[0]->animator->History().empty());
}

TEST_F(ResolutionTest, StartCastsGoPlayerFirstFrontToBackThenResolve) {
    UnitTemplate& a = Template("A", 10, 1, {Marker(Trigger::Start)});
    UnitTemplate& b = Template("B", 10, 1, {Marker(Trigger::Start)});
    UnitTemplate& quiet = Template("Quiet", 10, 1);
    UnitTemplate& e = Template("E", 10, 1, {Marker(Trigger::Start)});
    UnitTemplate& f = Template("F", 10, 1, {Marker(Trigger::Start)});
    Build({Ally(a), Ally(quiet), Ally(b)}, {Enemy(e), Enemy(f)});
    Watch([&] { return master->readyToFight; });
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"A", "B", "E", "F"}));
    // One after another, each waited for.
    for (std::size_t i = 1; i < casts.size(); ++i) EXPECT_GE(casts[i].time - casts[i - 1].time + 1e-6, 0.1);
}

TEST_F(ResolutionTest, TwoFallenUnitsFaintInOrderWithTheirFriendsBeforeAnyRemoval) {
    UnitTemplate& a = Template("A", 2, 5, {Marker(Trigger::Faint)});
    UnitTemplate& b = Template("B", 10, 1, {Marker(Trigger::FriendFaints)});
    UnitTemplate& e = Template("E", 2, 5, {Marker(Trigger::Faint)});
    UnitTemplate& f = Template("F", 10, 1, {Marker(Trigger::FriendFaints)});
    BuildAndOpen({Ally(a), Ally(b)}, {Enemy(e), Enemy(f)});
    PressZ();
    Watch([&] { return master->readyToFight; });
    // The enemy fell first: the player's blow lands first. Each line mourns right after its own faint.
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"E", "F", "A", "B"}));
    ASSERT_TRUE(removalTime.count("A") && removalTime.count("E"));
    EXPECT_GT(removalTime["A"], CastTime("B"));
    EXPECT_GT(removalTime["E"], CastTime("B"));
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(EnemyLine()), (std::vector<std::string>{"F"}));
    EXPECT_TRUE(master->diedUnits.empty());
    EXPECT_FALSE(master->matchEnded);
}

TEST_F(ResolutionTest, AFaintThatKillsIsResolvedInTheNextPassAfterRepositioning) {
    Skill revenge = MakeSkill({.type = Type::Affect, .trigger = Trigger::Faint, .side = Side::Enemy,
                               .target = Target::First, .healthChange = -100});
    UnitTemplate& a = Template("A", 1, 1, {revenge});
    UnitTemplate& e = Template("E", 10, 5, {Marker(Trigger::Faint)});
    UnitTemplate& g = Template("G", 10, 1);
    BuildAndOpen({Ally(a)}, {Enemy(e), Enemy(g)});
    world.backend().Key(platform::Key::Z);
    Watch([&] { return master->matchEnded; });
    EXPECT_EQ(master->result, Master::Result::Defeat);
    ASSERT_GE(CastTime("E"), 0);
    // E fell to A's faint cast after the first pass had taken its snapshot of the fallen units.
    EXPECT_GE(CastTime("E") - removalTime["A"], AllyLine().duration - 1e-6);
    EXPECT_EQ(Names(EnemyLine()), (std::vector<std::string>{"G"}));
}

TEST_F(ResolutionTest, AHurtSummonGetsItsReactionsOnlyInTheNextResolution) {
    UnitTemplate& pup = Template("Pup", 3, 1, {Marker(Trigger::Start)});
    Skill call = MakeSkill({.type = Type::SpawnData, .trigger = Trigger::Hurt, .side = Side::Ally, .target = Target::Last});
    call.spawnedUnit = &pup;
    call.spawnedHealth = 3;
    call.spawnedDamage = 1;
    UnitTemplate& caller = Template("Caller", 30, 1, {call});
    // Heals the summoned unit: a cast aimed by a summon acts on it alone, whatever its side says.
    UnitTemplate& nurse = Template("Nurse", 30, 1,
                                   {MakeSkill({.type = Type::Affect, .trigger = Trigger::FriendSummoned,
                                               .side = Side::Enemy, .target = Target::All, .healthChange = 2})});
    UnitTemplate& e = Template("E", 30, 1);
    BuildAndOpen({Ally(caller), Ally(nurse)}, {Enemy(e)});
    RunTurn();
    ASSERT_EQ(Names(AllyLine()), (std::vector<std::string>{"Caller", "Nurse", "Pup"}));
    BattleUnit* summoned = AllyLine()[2];
    EXPECT_TRUE(summoned->animator->History().empty());
    ASSERT_EQ(master->spawnedUnits.size(), 1u);

    PressZ();
    Watch([&] { return CastTime("Nurse") >= 0; });
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"Pup", "Nurse"}));
    world.RunFor(0.6);
    EXPECT_EQ(summoned->Health(), 5);
    EXPECT_EQ(EnemyLine()[0]->Health(), 28);  // two blows and no heal
}

TEST_F(ResolutionTest, AnExtraLifeRevivesTheUnitAtItsFormerPlace) {
    BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
    UnitTemplate& a = Template("A", 3, 1);
    UnitTemplate& b = Template("B", 10, 1);
    UnitTemplate& e = Template("E", 30, 5);
    BuildAndOpen({Ally(a, &wings), Ally(b)}, {Enemy(e)});
    platform::Ref<BattleUnit> revived = AllyLine()[0];
    const auto* particles = revived->boosterParticleController->GetComponent<platform::ParticleEffect>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());
    RunTurn();
    ASSERT_TRUE(revived);
    EXPECT_FALSE(particles->IsPlaying()) << "the used-up booster takes its particles along";
    EXPECT_EQ(revived->boosterParticleController->Sprite(), "");
    EXPECT_EQ(revived->Health(), 3);
    EXPECT_TRUE(revived->isAlive);
    EXPECT_EQ(revived->GetBoosterTemplate(), nullptr);
    EXPECT_EQ(revived->creationInfo->boosterTemplate, &wings);  // the battle never writes the record
    EXPECT_EQ(revived->lineIndex, -1);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(revived->gameObject().localPosition.XY(), AllyLine().fightPoint->localPosition.XY());
    world.RunFor(2);
    EXPECT_TRUE(revived);

    // The second fall is for good.
    RunTurn();
    world.RunFor(1);
    EXPECT_FALSE(revived);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"B"}));
}

// Units of the line A, B, C fall in a given order before one resolution; those with an extra life
// come back behind the same neighbours.
struct RejoinCase {
    const char* name;
    std::vector<int> falls;      // indices into A, B, C, in the order of their falls (twice: fell twice)
    std::vector<bool> extraLife;  // for A, B, C
    std::vector<std::string> line;
};

void PrintTo(const RejoinCase& c, std::ostream* os) { *os << c.name; }

class RejoinTest : public BattleTest, public ::testing::WithParamInterface<RejoinCase> {};

TEST_P(RejoinTest, AnExtraLifeBringsAUnitBackWhereItStood) {
    const RejoinCase& c = GetParam();
    BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
    std::vector<std::shared_ptr<UnitCreationInfo>> allies;
    for (std::size_t i = 0; i < 3; ++i)
        allies.push_back(Ally(Template(std::string(1, static_cast<char>('A' + i)), 5, 1), c.extraLife[i] ? &wings : nullptr));
    BuildAndOpen(allies, {Enemy(Template("E", 50, 1))});
    const std::vector<BattleUnit*> units = AllyLine().Units();
    for (int fallen : c.falls) units[static_cast<std::size_t>(fallen)]->SetHealth(0);
    master->StartRoutine(master->UseSkillsBetweenState());
    world.RunFor(2);
    EXPECT_EQ(Names(AllyLine()), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Falls, RejoinTest,
    ::testing::Values(
        // Its second fall finds it out of the line already: no index to come back to.
        RejoinCase{"MiddleFellTwice", {1, 1}, {false, true, false}, {"A", "B", "C"}},
        RejoinCase{"BackFellBeforeTheOneAhead", {1, 0}, {true, true, false}, {"A", "B", "C"}},
        RejoinCase{"FrontFellBeforeTheOneBehind", {0, 1}, {true, true, false}, {"A", "B", "C"}},
        RejoinCase{"TheOneAheadIsGoneForGood", {1, 0}, {false, true, false}, {"B", "C"}},
        RejoinCase{"LastFellAlone", {2}, {false, false, true}, {"A", "B", "C"}}),
    [](const ::testing::TestParamInfo<RejoinCase>& info) { return std::string(info.param.name); });

// A full line of fifteen whose front unit A falls with an extra life. Its place is kept for it: what
// would be summoned into the gap it leaves is not made, and the line never holds more than its cap.
class FullLineTest : public BattleTest {
protected:
    std::vector<std::shared_ptr<UnitCreationInfo>> FullLine(UnitTemplate& front, BoosterTemplate* booster) {
        std::vector<std::shared_ptr<UnitCreationInfo>> allies{Ally(front, booster)};
        UnitTemplate& filler = Template("F", 50, 1);
        while (static_cast<int>(allies.size()) < Limits::MaxLineSize) allies.push_back(Ally(filler));
        return allies;
    }
    // Runs until the turn has settled, noting the longest the line has been.
    std::size_t Settle() {
        std::size_t longest = 0;
        PressZ();
        RunUntil([&] {
            longest = std::max(longest, AllyLine().Units().size());
            return master->readyToFight;
        });
        world.RunFor(1);
        return std::max(longest, AllyLine().Units().size());
    }
};

TEST_F(FullLineTest, AFallenUnitThatComesBackKeepsItsPlaceFromSummons) {
    BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
    UnitTemplate& pup = Template("Pup", 2, 1);
    Skill summon = MakeSkill({.type = Type::SpawnData, .trigger = Trigger::Faint, .side = Side::Ally, .target = Target::First});
    summon.spawnedUnit = &pup;
    summon.spawnedHealth = 2;
    summon.spawnedDamage = 1;
    BuildAndOpen(FullLine(Template("A", 3, 1, {summon}), &wings), {Enemy(Template("E", 90, 5))});
    platform::Ref<BattleUnit> a = AllyLine()[0];
    EXPECT_EQ(Settle(), static_cast<std::size_t>(Limits::MaxLineSize));
    ASSERT_TRUE(a);
    EXPECT_EQ(AllyLine().Front(), a.Get());
    EXPECT_EQ(a->Health(), 3);
    EXPECT_TRUE(world.log().Contains("A summons no Pup: its line is full"));
}

TEST_F(FullLineTest, AnExtraLifeThatComesAfterTheLineFilledIsNotUsed) {
    BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
    BuildAndOpen(FullLine(Template("A", 3, 1), nullptr), {Enemy(Template("E", 90, 1))});
    platform::Ref<BattleUnit> a = AllyLine()[0];
    a->SetHealth(0);
    // Without an extra life when it fell, A kept no place: a summon takes the one it left.
    ASSERT_EQ(AllyLine().Room(), 1);
    BattleUnit* pup = AllyLine().battleUnitBlueprint.Instantiate(&AllyLine().gameObject());
    pup->Construct(MakeCreationInfo(&Template("Pup", 2, 1), nullptr, true, 0));
    AllyLine().Add(pup);
    a->SetBoosterTemplate(&wings);
    EXPECT_EQ(AllyLine().Room(), 0);
    master->StartRoutine(master->UseSkillsBetweenState());
    world.RunFor(2);
    EXPECT_FALSE(a) << "no place to come back to: it falls for good";
    EXPECT_EQ(AllyLine().Count(), Limits::MaxLineSize);
}

// E's opening shot is still in flight when the blows fell A, so A falls twice before the resolution.
class FallsTwiceTest : public BattleTest {
protected:
    void Fight(BoosterTemplate* booster) {
        Skill shot = MakeSkill({.type = Type::Affect, .trigger = Trigger::BeforeAttack, .side = Side::Enemy,
                                .target = Target::First, .duration = 0, .healthChange = -10});
        UnitTemplate& a = Template("A", 3, 1, {Marker(Trigger::Faint)});
        UnitTemplate& b = Template("B", 10, 1);
        UnitTemplate& e = Template("E", 30, 5, {shot});
        BuildAndOpen({Ally(a, booster), Ally(b)}, {Enemy(e)});
        unit = AllyLine()[0];
        PressZ();
        Watch([&] { return master->readyToFight || master->matchEnded; });
    }
    platform::Ref<BattleUnit> unit;
};

TEST_F(FallsTwiceTest, FaintsTwiceAndIsRemovedOnce) {
    Fight(nullptr);
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"E", "A", "A"}));
    world.RunFor(1);
    EXPECT_FALSE(unit);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(master->diedUnits.empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FallsTwiceTest, KeepsItsExtraLife) {
    BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
    Fight(&wings);
    world.RunFor(1);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Health(), 3);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ResolutionTest, AUnitBuiltWithoutHealthFallsAtOnceAndTheBattleGoesOn) {
    UnitTemplate& hollow = Template("Hollow", 0, 3, {Marker(Trigger::Faint)});
    UnitTemplate& a = Template("A", 5, 1);
    UnitTemplate& e = Template("E", 5, 1);
    Build({Ally(hollow), Ally(a)}, {Enemy(e)});
    Watch([&] { return master->readyToFight; });
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"Hollow"}));  // its faint, in the opening
    EXPECT_FALSE(master->matchEnded);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResolutionTest, ATeamBuiltWithoutHealthLosesAtOnce) {
    UnitTemplate& hollow = Template("Hollow", -2, 3);
    UnitTemplate& e = Template("E", 5, 1);
    Build({Ally(hollow)}, {Enemy(e)});
    Watch([&] { return master->readyToFight; });
    EXPECT_EQ(master->result, Master::Result::Defeat);
    world.RunFor(1);
    EXPECT_TRUE(world.engine().FindObjectsOfType<BattleUnit>().size() == 1);  // the hollow unit is gone
}

TEST_F(ResolutionTest, ASummonThatDiesOnConstructionNeverTakesAPlace) {
    UnitTemplate& ghost = Template("Ghost", 5, 1, {Marker(Trigger::Faint)});
    Skill haunt = MakeSkill({.type = Type::SpawnData, .trigger = Trigger::Start, .side = Side::Ally, .target = Target::First});
    haunt.spawnedUnit = &ghost;
    haunt.spawnedHealth = 0;
    UnitTemplate& a = Template("A", 5, 1, {haunt});
    UnitTemplate& e = Template("E", 5, 1);
    Build({Ally(a)}, {Enemy(e)});
    Watch([&] { return master->readyToFight; });
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"Ghost"}));  // it fainted in the same resolution
    EXPECT_TRUE(master->diedUnits.empty());
    master->SetAutoPlay(true);
    RunUntil([&] { return master->matchEnded; });
    EXPECT_EQ(master->result, Master::Result::Draw);
}

TEST_F(ResolutionTest, ALineEmptiedByALateEffectEndsTheMatchOnTheNextTurn) {
    // The hurt cast's projectile lands after the turn's last resolution has finished.
    Skill late = MakeSkill({.type = Type::Affect, .trigger = Trigger::Hurt, .side = Side::Enemy,
                            .target = Target::First, .duration = 0, .healthChange = -100});
    UnitTemplate& a = Template("A", 30, 1, {late});
    UnitTemplate& e = Template("E", 30, 1);
    BuildAndOpen({Ally(a)}, {Enemy(e)});
    RunTurn();
    EXPECT_FALSE(master->matchEnded);
    world.RunFor(1);
    EXPECT_TRUE(EnemyLine().Empty());
    EXPECT_FALSE(master->matchEnded);
    const auto fights = std::count_if(world.log().entries.begin(), world.log().entries.end(),
                                      [](const auto& e) { return e.text.rfind("Fight ", 0) == 0; });

    world.backend().Key(platform::Key::Z);
    RunUntil([&] { return master->matchEnded; });
    EXPECT_EQ(master->result, Master::Result::Win);
    EXPECT_EQ(std::count_if(world.log().entries.begin(), world.log().entries.end(),
                            [](const auto& e) { return e.text.rfind("Fight ", 0) == 0; }),
              fights);  // no blow without a front unit
}

}  // namespace
}  // namespace battletest
