/*
 * Checks how a battle is set up, played and settled, from the draw of the enemy team to the
 * hearts, trophies and turn number left in the run state. Most tests fill Storage::Run(), build a
 * scene from small made-up templates, then step frames and read the Master, the two lines and the
 * log. Storage::Run() is shared state that the code under test reads and writes, so seed, turn and
 * tier have to be in place before the step that uses them. Enemy draws are compared with a second,
 * independent draw from the same seed. Two parameterised suites cover the turn limit and the
 * result counters, and a last test replays whole battles by seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "game/TierController.h"
#include "tests/battle/BattleTestFixture.h"
#include "tests/platform/TempDirectory.h"

namespace battletest {
namespace {

using Trigger = Skill::Trigger;
using Type = Skill::Type;
using Target = Skill::Target;

// A skill on the unit itself with no amounts given, so that a test can see when a trigger casts
// without setting up any further effect.
Skill Marker(Trigger trigger) { return MakeSkill({.type = Type::Affect, .trigger = trigger, .target = Target::Self}); }

// Holds the independent enemy draw and the comparison against it. Replay takes seed, turn and tier
// as arguments and has its own generator, so it neither reads nor advances the random state of the
// run.
class BattleFlowTest : public BattleTest {
protected:
    // The enemy team drawn independently from the same seed, in the documented draw order.
    struct Expected {
        std::vector<std::shared_ptr<UnitCreationInfo>> team;
    };
    // Makes 3 * turn draws: the first five each add a unit, the later ones each improve a unit
    // already there. Turn 1 gives three units and no extras, turn 2 five units and one extra, turn
    // 6 five units and thirteen extras. The number and order of the Range calls are the point: one
    // call more, fewer or swapped shifts every value after it.
    static Expected Replay(std::uint64_t seed, int turn, int tier) {
        platform::Random random(seed);
        // The pools keep the order of Content, because a drawn index only names the same template
        // if both sides filter the same list in the same order.
        std::vector<UnitTemplate*> units;
        for (UnitTemplate* u : Content::UnitTemplates())
            if (u->tier <= tier) units.push_back(u);
        std::vector<BoosterTemplate*> boosters;
        for (BoosterTemplate* b : Content::BoosterTemplates())
            if (b->tier <= tier) boosters.push_back(b);
        Expected expected;
        for (int i = 0; i < 3 * turn; ++i) {
            if (i < 5) {
                expected.team.push_back(MakeCreationInfo());
                expected.team.back()->unitTemplate = units[random.Range(0, static_cast<int>(units.size()))];
                continue;
            }
            // The upper bound is exclusive, so this gives 0 for a booster or 1 for experience.
            const int c = random.Range(0, 2);
            // The unit is drawn after the kind of extra and before the booster. The same unit can
            // be drawn again: experience then adds up, 3 and 3 making 6, while a second booster
            // takes the place of the first.
            auto& p = *expected.team[random.Range(0, static_cast<int>(expected.team.size()))];
            if (c == 1) p.totalExp += 3;
            // The booster index is drawn only in this case. Drawing it for experience too would
            // use up a random value and put the later extras out of step.
            if (c == 0) p.boosterTemplate = boosters[random.Range(0, static_cast<int>(boosters.size()))];
        }
        // Sorting waits until the extras are dealt, since they pick units by their position in
        // draw order. It has to be stable: units with equal desiredOrder stay as drawn, otherwise
        // the comparison by index could fail on a correct team.
        std::stable_sort(expected.team.begin(), expected.team.end(), [](const auto& a, const auto& b) {
            return a->unitTemplate->desiredOrder < b->unitTemplate->desiredOrder;
        });
        return expected;
    }
    void ExpectTeam(const std::vector<std::shared_ptr<UnitCreationInfo>>& actual, const Expected& expected) {
        // Ends this helper on a size mismatch, so the loops below never index past the shorter
        // team. The calling test still goes on.
        ASSERT_EQ(actual.size(), expected.team.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i]->unitTemplate, expected.team[i]->unitTemplate) << i;
            EXPECT_EQ(actual[i]->boosterTemplate, expected.team[i]->boosterTemplate) << i;
            EXPECT_EQ(actual[i]->totalExp, expected.team[i]->totalExp) << i;
            // Generated units belong to the enemy, and without growth their modifiers are unset,
            // not merely empty.
            EXPECT_FALSE(actual[i]->belongsToPlayer);
            EXPECT_FALSE(actual[i]->unitModifiers.has_value());
        }
        // Checks the order directly as well, so it does not rest on the sort in Replay alone.
        for (std::size_t i = 1; i < actual.size(); ++i)
            EXPECT_LE(actual[i - 1]->unitTemplate->desiredOrder, actual[i]->unitTemplate->desiredOrder);
    }
};

TEST_F(BattleFlowTest, TurnOneFacesThreeUnitsOfTheFirstTierWithNothingAdded) {
    UnitTemplate& u = Template("U", 5, 1);
    Build({Ally(u)}, {});
    Storage::Run().playerInfo.timeCount = 1;
    Storage::Run().maxTier = 1;
    // Seeded right before the call, so that its first draw is the first value of seed 11, where
    // Replay starts too.
    Storage::Run().random.Seed(11);
    const auto team = master->GenerateEnemyInfo();
    ExpectTeam(team, Replay(11, 1, 1));
    for (const auto& info : team) {
        EXPECT_EQ(info->unitTemplate->tier, 1);
        EXPECT_EQ(info->totalExp, 0);
        EXPECT_EQ(info->boosterTemplate, nullptr);
    }
}

TEST_F(BattleFlowTest, LaterTurnsAddExperienceAndBoostersToFiveUnits) {
    UnitTemplate& u = Template("U", 5, 1);
    Build({Ally(u)}, {});
    // With 3 * turn draws these turns give 1, 4 and 13 extras, from a single improvement to more
    // extras than units.
    for (int turn : {2, 3, 6}) {
        Storage::Run().playerInfo.timeCount = turn;
        Storage::Run().maxTier = 2;
        Storage::Run().random.Seed(5 + turn);
        const auto team = master->GenerateEnemyInfo();
        ExpectTeam(team, Replay(5 + turn, turn, 2));
        int extras = 0;
        for (const auto& info : team) {
            EXPECT_LE(info->unitTemplate->tier, 2);
            // Each gift of experience is worth 3, so dividing by 3 counts the gifts, and a booster
            // counts once however often it was replaced.
            extras += info->totalExp / 3 + (info->boosterTemplate ? 1 : 0);
        }
        EXPECT_LE(extras, 3 * turn - 5);  // a booster may replace an earlier one
    }
}

TEST_F(BattleFlowTest, AuthoredGrowthAddsAShareOfEachTemplatesStatsAndIsLogged) {
    platform::testing::TempDirectory dir;
    // The expected numbers below are shares of this template's health 20 and damage 7.
    dir.Write("Tier 1/Ok.json", R"({"asset": "UnitTemplate", "name": "Ok", "sprite": "x", "tier": 1, "health": 20, "damage": 7})");
    dir.Write("Boosters/Orb.json", R"({"asset": "BoosterTemplate", "name": "Orb", "sprite": "o", "tier": 1, "type": "None", "skill": {}})");
    // Growth starts on turn 3 at 25 percent and gains 25 with each turn, so turn 4 stands at 2 *
    // 25 = 50 percent.
    dir.Write("RunSettings.json", R"({"asset": "RunSettings", "enemyGrowthFromTurn": 3, "enemyGrowthPercentPerTurn": 25})");
    Content::Load(dir.Path());
    UnitTemplate& u = Template("U", 5, 1);
    Build({Ally(u)}, {});
    Storage::Run().maxTier = 1;
    // Turn 2: before the growth. Turn 4: its second turn, 50 % (truncated: 20 -> +10, 7 -> +3).
    for (const auto& [turn, health, damage] : std::vector<std::tuple<int, int, int>>{{2, 0, 0}, {4, 10, 3}}) {
        Storage::Run().playerInfo.timeCount = turn;
        const auto team = master->GenerateEnemyInfo();
        ASSERT_EQ(team.size(), 5u);
        for (const auto& info : team) {
            EXPECT_EQ(info->ModifiersHealth(), health) << "turn " << turn;
            EXPECT_EQ(info->ModifiersDamage(), damage) << "turn " << turn;
            // Growth arrives as one modifier holding both health and damage, and a turn without
            // growth adds no modifier at all. The value_or covers the unset case.
            EXPECT_EQ(info->unitModifiers.value_or(std::vector<UnitModifier>{}).size(), health ? 1u : 0u);
        }
        // Turn 2 has to run before turn 4: a growth line already in the log would fail the check
        // for turn 2.
        EXPECT_EQ(world.log().Contains("Enemy growth: +50% of template health and damage"), turn == 4);
    }
}

TEST_F(BattleFlowTest, AnEmptyPoolIsLoggedAndGivesNoUnits) {
    UnitTemplate& u = Template("U", 5, 1);
    Build({Ally(u)}, {});
    Storage::Run().playerInfo.timeCount = 3;
    // No template has a tier of 0 or less, so there is nothing to draw from even though turn 3
    // asks for nine draws.
    Storage::Run().maxTier = 0;
    EXPECT_TRUE(master->GenerateEnemyInfo().empty());
    EXPECT_FALSE(Errors().empty());
}

// Builds the scene straight from the run state, so the enemy line comes from the real generator
// and not from a list given by the test.
TEST_F(BattleFlowTest, TheGeneratedTeamIsWhatTheEnemyLineFights) {
    Storage::Run().temporaryStorage.creationInfos = {MakeCreationInfo(&Template("U", 5, 1), nullptr, true, 0)};
    Storage::Run().playerInfo.timeCount = 2;
    Storage::Run().random.Seed(3);
    // Turn 2 makes six draws, five units and one extra, which is why the line below holds five.
    const Expected expected = Replay(3, 2, 1);
    {
        // The braces end the build scope before the Master is looked up and the first frame runs.
        platform::Engine::BuildScope scope(world.engine());
        BuildBattleScene(world.engine());
    }
    master = world.engine().FindObjectOfType<Master>();
    world.Frames(1);
    ASSERT_EQ(EnemyLine().Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(EnemyLine()[i]->creationInfo->unitTemplate, expected.team[i]->unitTemplate);
}

// Two empty cells leave the player without a unit, so the match is settled in the first frame. The
// hearts go from 5 to 4 and the turn moves on, yet the opening cast of the enemy is still played.
TEST_F(BattleFlowTest, AnEmptyTeamLosesBeforeAnyTurnAndTheOpeningStillRuns) {
    UnitTemplate& e = Template("E", 5, 1, {Marker(Trigger::Start)});
    Build({nullptr, nullptr}, {Enemy(e)});
    world.Frames(1);
    EXPECT_TRUE(master->matchEnded);
    EXPECT_EQ(master->result, Master::Result::Defeat);
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 4);
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 2);
    EXPECT_EQ(Storage::Run().playerInfo.winCount, 0);
    EXPECT_TRUE(world.log().Contains("END"));
    RunUntil([&] { return master->readyToFight; });
    EXPECT_EQ(EnemyLine()[0]->animator->LastTrigger(), "Cast");
    // Neither the key nor autoplay may start a turn once the match has ended, though the Master
    // reports that it is ready.
    world.backend().Key(platform::Key::Z);
    master->SetAutoPlay(true);
    world.Frames(10);
    EXPECT_EQ(master->turnCount, 0);
}

TEST_F(BattleFlowTest, LastUnitsFallingTogetherIsADrawThatOnlyAdvancesTheTurn) {
    // Each deals 5 to the other's 3 health, so one exchange fells both.
    UnitTemplate& u = Template("U", 3, 5);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    RunTurn();
    EXPECT_EQ(master->result, Master::Result::Draw);
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
    EXPECT_EQ(Storage::Run().playerInfo.winCount, 0);
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 2);
    // A second test changes nothing.
    master->TryEndMatch();
    // Settling the match happens once: a repeated call must not advance the turn again or log a
    // second END.
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 2);
    const auto lines = world.log().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 1);
}

TEST_F(BattleFlowTest, ABattleThatCannotEndIsADrawAtTheTurnLimit) {
    // Armour swallows every blow, so neither line can ever fall.
    BoosterTemplate& helm = Booster("Helm", BoosterTemplate::Type::Armor, 5);
    UnitTemplate& u = Template("U", 3, 1);
    BuildAndOpen({Ally(u, &helm)}, {Enemy(u, &helm)});
    // A low limit, so the cap ends this battle before the twenty turns without change that would
    // also make it a draw.
    master->turnLimit = 4;
    master->SetAutoPlay(true);
    RunUntil([&] { return master->matchEnded; });
    EXPECT_EQ(master->turnCount, 4);
    EXPECT_EQ(master->result, Master::Result::Draw);
    EXPECT_EQ(AllyLine().Count(), 1);
    EXPECT_EQ(EnemyLine().Count(), 1);
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
    EXPECT_EQ(Storage::Run().playerInfo.winCount, 0);
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 2);
    // Autoplay is still on here, so these frames show that it starts no turn after the match has
    // ended.
    world.Frames(120);
    EXPECT_EQ(master->turnCount, 4);
    const auto lines = world.log().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 1);
}

// Only a battle that stops changing, goes round in a cycle, or reaches the cap, is a draw.
enum class Teams {
    Armoured,   // armour swallows every blow
    // One blow a turn against 3 * 20 = 60 health in all, while the giant can spare far more than
    // the 60 it takes in return.
    Giant,      // a 200/1 giant against three 20/1 guards
    Revived,    // every other blow fells the player's front unit, and an extra life given before each
                // turn brings it back: the turns start in two states by turns
};

// One battle and how it must end. `turns` is the turn count at the end, and a null `reason` means
// that no draw line may be logged.
struct TurnLimitCase {
    const char* name;
    Teams teams;
    int turnLimit;
    Master::Result result;
    int turns;
    const char* reason;  // the log line that says why, when the battle did not end by itself
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It prints the name of a failing case in place of its raw bytes.
void PrintTo(const TurnLimitCase& c, std::ostream* os) { *os << c.name; }

class TurnLimitTest : public BattleTest, public ::testing::WithParamInterface<TurnLimitCase> {};

// Builds the teams of the case, lets autoplay play them out, then checks the result, the exact
// number of turns and the logged reason together, so a draw for the wrong reason fails as well.
TEST_P(TurnLimitTest, EndsTheBattleOnlyWhenItCannotEnd) {
    const TurnLimitCase& c = GetParam();
    BoosterTemplate& helm = Booster("Helm", BoosterTemplate::Type::Armor, 5);
    switch (c.teams) {
        case Teams::Armoured: {
            UnitTemplate& u = Template("U", 3, 1);
            BuildAndOpen({Ally(u, &helm)}, {Enemy(u, &helm)});
            break;
        }
        case Teams::Giant: {
            UnitTemplate& giant = Template("Giant", 200, 1);
            UnitTemplate& guard = Template("Guard", 20, 1);
            BuildAndOpen({Ally(giant)}, {Enemy(guard), Enemy(guard), Enemy(guard)});
            break;
        }
        case Teams::Revived: {
            // The enemy's armour of 5 swallows the blows of 1, so its health stays put, while its
            // own 2 damage fells the front unit's 4 health in two blows. The second unit hands the
            // extra life to the first ally before each attack, which closes the cycle.
            BoosterTemplate& wings = Booster("Wings", BoosterTemplate::Type::ExtraLife);
            Skill give = MakeSkill({.type = Skill::Type::GiveBooster, .trigger = Skill::Trigger::FriendAheadAttacks,
                                    .side = Skill::Side::Ally, .target = Skill::Target::First});
            give.booster = &wings;
            BuildAndOpen({Ally(Template("A", 4, 1)), Ally(Template("Giver", 9, 1, {give}))},
                         {Enemy(Template("E", 10, 2), &helm)});
            break;
        }
    }
    master->turnLimit = c.turnLimit;
    master->SetAutoPlay(true);
    // A wide bound, so that a battle of 60 turns is not cut off by the wait itself.
    RunUntil([&] { return master->matchEnded; }, 60 * 60 * 10);
    EXPECT_EQ(master->result, c.result);
    EXPECT_EQ(master->turnCount, c.turns);
    const auto lines = world.log().Lines();
    // rfind from position 0 tests for the prefix. Counting such lines catches a draw logged twice
    // or for two reasons.
    const auto reasons = std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Draw: ", 0) == 0; });
    EXPECT_EQ(reasons, c.reason ? 1 : 0);
    if (c.reason) {
        EXPECT_TRUE(world.log().Contains(c.reason));
    }
}

// The default in RunSettings, not a value loaded from content. Below 60 it would turn the
// StillProgressing case into a draw.
constexpr int ContentLimit = RunSettings{}.battleTurnLimit;

INSTANTIATE_TEST_SUITE_P(
    Battles, TurnLimitTest,
    ::testing::Values(
        // One blow a turn against 60 health takes 60 turns; nothing may cut it short.
        TurnLimitCase{"StillProgressing", Teams::Giant, ContentLimit, Master::Result::Win, 60, nullptr},
        // Turns 2 to 21 start exactly as the turn before them.
        TurnLimitCase{"Unchanged", Teams::Armoured, ContentLimit, Master::Result::Draw, 21, "Draw: nothing has changed for 20 turns"},
        // Turns 3 to 22 start as turn 1 or turn 2 did.
        TurnLimitCase{"Cycle", Teams::Revived, ContentLimit, Master::Result::Draw, 22,
                      "Draw: the battle has gone round the same turns for 20 turns"},
        TurnLimitCase{"AtTheCap", Teams::Giant, 30, Master::Result::Draw, 30, "Draw: the battle reached its limit of 30 turns"}),
    [](const ::testing::TestParamInfo<TurnLimitCase>& info) { return std::string(info.param.name); });

// What a fought battle's result does to the run's counters: a win adds a trophy, a defeat costs a
// heart, a draw changes neither; each advances the turn.
struct ResultCase {
    const char* name;
    int allyHealth, allyDamage, enemyHealth, enemyDamage;
    Master::Result result;
    int wins, hearts;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class BattleResultTest : public BattleTest, public ::testing::WithParamInterface<ResultCase> {};

// The figures settle each case by hand. Win: 5 damage fells 3 health in the first exchange.
// Defeat: 2 damage fells 4 health in two, with the enemy still at 8 of 10. Every result moves the
// turn from 1 to 2.
TEST_P(BattleResultTest, AWinAddsATrophyAndADefeatCostsAHeart) {
    const ResultCase& c = GetParam();
    UnitTemplate& ally = Template("Ally", c.allyHealth, c.allyDamage);
    UnitTemplate& enemy = Template("Enemy", c.enemyHealth, c.enemyDamage);
    BuildAndOpen({Ally(ally)}, {Enemy(enemy)});
    RunToEnd();
    EXPECT_EQ(master->result, c.result);
    EXPECT_EQ(Storage::Run().playerInfo.winCount, c.wins);
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, c.hearts);
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Results, BattleResultTest,
    ::testing::Values(ResultCase{"Win", 10, 5, 3, 1, Master::Result::Win, 1, 5},
                      // Fought over turns: the enemy outlasts the ally blow for blow.
                      ResultCase{"Defeat", 4, 1, 10, 2, Master::Result::Defeat, 0, 4},
                      // The last units fall to each other's blows together.
                      ResultCase{"Draw", 3, 5, 3, 5, Master::Result::Draw, 0, 5}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// With 30 health and 1 damage nobody falls in the turn, so all four casts take place and only
// their order and spacing are tested.
TEST_F(BattleFlowTest, PreAttackCastsRunFrontsFirstThenTheSecondUnitsEachWaitedFor) {
    UnitTemplate& af = Template("AllyFront", 30, 1, {Marker(Trigger::BeforeAttack)});
    UnitTemplate& as = Template("AllySecond", 30, 1, {Marker(Trigger::FriendAheadAttacks)});
    UnitTemplate& ef = Template("EnemyFront", 30, 1, {Marker(Trigger::BeforeAttack)});
    UnitTemplate& es = Template("EnemySecond", 30, 1, {Marker(Trigger::FriendAheadAttacks)});
    BuildAndOpen({Ally(af), Ally(as)}, {Enemy(ef), Enemy(es)});
    PressZ();
    Watch([&] { return master->readyToFight; });
    EXPECT_EQ(CastOrder(), (std::vector<std::string>{"AllyFront", "EnemyFront", "AllySecond", "EnemySecond"}));
    // Casts lie at least a tenth of a second apart. The small addition keeps floating-point
    // rounding from failing a gap of exactly 0.1.
    for (std::size_t i = 1; i < casts.size(); ++i) EXPECT_GE(casts[i].time - casts[i - 1].time + 1e-6, 0.1);
}

TEST_F(BattleFlowTest, AutoPlayStartsTheNextTurnInTheFirstFrameAfterOne) {
    UnitTemplate& u = Template("U", 100, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    master->SetAutoPlay(true);
    world.Frames(1);
    EXPECT_EQ(master->turnCount, 1);
    int framesReady = 0;
    // The frame bound stops the loop if autoplay stalls; the turn count checked after it then
    // fails.
    for (int i = 0; i < 600 && master->turnCount < 4; ++i) {
        const int before = master->turnCount;
        // Both values are read before the frame runs, so a ready Master must have begun the next
        // turn within that very frame.
        const bool ready = master->readyToFight;
        world.Frames(1);
        if (ready) {
            ++framesReady;
            EXPECT_EQ(master->turnCount, before + 1);
        }
    }
    EXPECT_EQ(master->turnCount, 4);
    // Turn 1 began before the loop, so only the starts of turns 2, 3 and 4 are counted.
    EXPECT_EQ(framesReady, 3);  // never a frame idle between turns
    master->SetAutoPlay(false);
    // Turning autoplay off lets turn 4 finish, and the idle frames then show that no fifth turn
    // follows.
    RunUntil([&] { return master->readyToFight; });
    world.Frames(30);
    EXPECT_TRUE(master->readyToFight);
    EXPECT_EQ(master->turnCount, 4);
}

TEST_F(BattleFlowTest, ATapOnTheBattlePlaysOneTurnAndPressesOnControlsNone) {
    UnitTemplate& u = Template("U", 100, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    platform::GameObject* canvas = world.engine().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* button = world.engine().CreateObject("Toggle", canvas);
    button->localPosition = {640, 60};
    button->AddComponent<platform::ScreenControl>()->size = {90, 90};
    world.Frames(1);

    // Waiting for readiness alone would return at once if the press had not been acted on yet. The
    // extra 30 frames give a wrongly started turn time to show in the turn count.
    auto settle = [&] {
        RunUntil([&] { return master->readyToFight; });
        world.Frames(30);
    };
    // Presses that ask for nothing: on a control, held long, dragged, or a tap while paused.
    world.backend().Tap({640, 60});
    settle();
    world.backend().Press({640, 400});
    // Held just past the long-press limit, so the release no longer counts as a tap.
    world.backend().RunFor(platform::Input::LongPressSeconds + 0.1);
    world.backend().Release({640, 400});
    settle();
    world.backend().Press({300, 400});
    world.Frames(1);
    world.backend().Release({600, 400});
    settle();
    world.engine().clock.timeScale = 0;
    world.backend().Tap({640, 400});
    world.Frames(30);
    // The clock must run again before settling. A tap that was kept during the pause and played
    // afterwards would then show up as a turn.
    world.engine().clock.timeScale = 1;
    settle();
    EXPECT_EQ(master->turnCount, 0);

    world.backend().Tap({640, 400});
    settle();
    EXPECT_EQ(master->turnCount, 1);
    RunTurn();  // the Z key
    EXPECT_EQ(master->turnCount, 2);
    // Two turns of 1 damage from 100: the ignored presses landed no blow either.
    EXPECT_EQ(EnemyLine()[0]->Health(), 98);
}

TEST_F(BattleFlowTest, TimeScaleZeroHoldsTheTurn) {
    UnitTemplate& u = Template("U", 100, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    world.backend().Key(platform::Key::Z);
    // One frame lets the key start the turn, so the pause falls in the middle of it and not before
    // it.
    world.Frames(1);
    world.engine().clock.timeScale = 0;
    world.Frames(600);
    EXPECT_EQ(EnemyLine()[0]->Health(), 100);
    // Still not ready: the turn is held halfway, neither finished nor dropped, and on resuming it
    // lands its single blow.
    EXPECT_FALSE(master->readyToFight);
    world.engine().clock.timeScale = 1;
    RunUntil([&] { return master->readyToFight; });
    EXPECT_EQ(EnemyLine()[0]->Health(), 99);
}

// One battle of shared test content, played to its end from a seed; the debug log it wrote.
std::vector<std::string> PlayFromSeed(std::uint64_t seed) {
    // A world of its own for each call, made before the run state is filled in. The lines are
    // returned by value and so outlive it.
    test::TestWorld world;
    Storage::Run().random.Seed(seed);
    // Turn 4 makes twelve draws, five units and seven extras, so the seed shapes the enemy team as
    // well as the fight.
    Storage::Run().playerInfo.timeCount = 4;
    Storage::Run().maxTier = 2;
    Storage::Run().temporaryStorage.creationInfos = std::vector<std::shared_ptr<UnitCreationInfo>>{
        MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, 0),
        MakeCreationInfo(&test::TestWorld::UnitById("Beekeeper"), nullptr, true, 0),
        MakeCreationInfo(&test::TestWorld::UnitById("Knight"), &test::TestWorld::BoosterById("Sword"), true, 0)};
    {
        platform::Engine::BuildScope scope(world.engine());
        BuildBattleScene(world.engine());
    }
    Master* master = world.engine().FindObjectOfType<Master>();
    master->SetAutoPlay(true);
    // Reports a battle that does not end within the bound, but still returns the log written so
    // far.
    EXPECT_TRUE(world.backend().RunUntil([&] { return master->matchEnded; }, 100000));
    return world.log().Lines();
}

TEST(BattleReplayTest, ASeedReproducesAWholeBattle) {
    const auto first = PlayFromSeed(42);
    EXPECT_EQ(PlayFromSeed(42), first);
    // Another seed must give another log; otherwise equal logs would not show that the seed has
    // any effect.
    EXPECT_NE(PlayFromSeed(43), first);
    // Makes sure that the compared logs come from a finished battle and are not merely two equal,
    // unfinished ones.
    EXPECT_NE(std::find(first.begin(), first.end(), "END"), first.end());
}

}  // namespace
}  // namespace battletest
