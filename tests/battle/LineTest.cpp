/*
 * Checks how a battle line is filled, ordered, spaced and searched. Each test opens a battle
 * through the shared fixture, then acts on the ally or enemy line and reads back names, indices or
 * positions, with index 0 as the front unit. Changes of order show at once, while movement takes
 * the line's duration on the battle clock, so the tests that compare final positions let the world
 * run past that time first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/Engine.h"
#include "scenes/battle/BattleScene.h"
#include "model/Limits.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {

using Target = Skill::Target;
using platform::Vec2;

class LineTest : public BattleTest {
protected:
    // A unit of the line's own blueprint, built but not placed.
    BattleUnit* Spawn(Line& line, UnitTemplate& unit) {
        // The line does not count this unit until AddUnit inserts it: a summon that gets no place
        // leaves Count() as it was.
        BattleUnit* made = line.battleUnitBlueprint.Instantiate(&line.gameObject());
        // Comparing addresses gives the side, so a unit spawned for the ally line is made as the
        // player's and one for the enemy line is not.
        made->Construct(MakeCreationInfo(&unit, nullptr, &line == &AllyLine(), 0));
        return made;
    }
    Vec2 Place(const BattleUnit* unit) const { return unit->gameObject().localPosition.XY(); }
};

TEST_F(LineTest, PopulateSkipsEmptyEntriesAndKeepsOrder) {
    UnitTemplate& a = Template("A", 5, 1);
    UnitTemplate& b = Template("B", 5, 1);
    UnitTemplate& e = Template("E", 5, 1);
    BuildAndOpen({Ally(a), nullptr, Ally(b)}, {Enemy(e)});
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(AllyLine().Front()->name, "A");
    EXPECT_TRUE(AllyLine()[0]->belongsToPlayer);
    EXPECT_FALSE(EnemyLine()[0]->belongsToPlayer);
    EXPECT_TRUE(EnemyLine()[0]->spriteRenderer->flipX);  // enemies face left
    EXPECT_FALSE(AllyLine()[0]->spriteRenderer->flipX);
    // A unit of the other line is reported as -1, not as an error.
    EXPECT_EQ(AllyLine().GetIndexOf(EnemyLine()[0]), -1);
    // Clear refuses to empty a line in an opened battle and throws instead.
    EXPECT_THROW(AllyLine().Clear(), std::logic_error);
}

TEST_F(LineTest, ARecordWithoutATemplateIsLoggedAndTakesNoPlace) {
    UnitTemplate& a = Template("A", 5, 1);
    // Unlike the null entry in the test above, this is a real record that lacks a template, so it
    // can still describe itself in the log.
    auto hollow = MakeCreationInfo();
    hollow->belongsToPlayer = true;
    BuildAndOpen({hollow, Ally(a)}, {Enemy(a)});
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(world.log().Contains("NULL " + hollow->ToString()));
    // The skipped record is logged as an ordinary message, not as an error.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LineTest, UnitsGlideToTheirPlacesWithTheAuraOnTheFrontUnit) {
    UnitTemplate& u = Template("U", 5, 1);
    BuildAndOpen({Ally(u), Ally(u), Ally(u), Ally(u)}, {Enemy(u)});
    Line& line = AllyLine();
    line.UpdateUnitsPositions(false);
    // The extra 0.1 s lets the glides finish, which the exact comparisons below depend on.
    world.RunFor(line.duration + 0.1);
    const Vec2 offset = line.offset;
    // The front unit stands on the fight point, and unit i behind it at offset * (i - 1): unit 1
    // at the origin, unit 3 at two steps.
    EXPECT_EQ(Place(line[0]), line.fightPoint->localPosition.XY());
    EXPECT_EQ(Place(line[1]), (Vec2{0, 0}));
    EXPECT_EQ(Place(line[2]), offset);
    EXPECT_EQ(Place(line[3]), offset * 2);
    EXPECT_TRUE(line[0]->aura->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(line[i]->aura->activeSelf());
}

// However long a line grows, no two cards behind the front overlap: a long line stands closer, then
// in rows and smaller, never past its depth, and the sooner a unit fights the nearer it stands.
TEST_F(LineTest, ALongLineKeepsEveryCardClearOfTheOthersAndWithinItsDepth) {
    UnitTemplate& u = Template("U", 5, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    const Line& line = AllyLine();
    ASSERT_GT(line.depth, 0);
    ASSERT_GT(line.width, 0);
    ASSERT_GT(line.rows, 1);
    // Short lines keep the authored step and size; the scene's depth has room for five units at it.
    EXPECT_EQ(line.PlaceOf(4, 5), line.offset * 3);
    EXPECT_EQ(line.ScaleOf(4, 5), 1);
    const float along = line.offset.Length(), across = line.rowOffset.Length();
    // Projects a place onto the line's direction, so depth is measured whichever way offset
    // points. With offset (-2, 0), the place (-6, 0) gives 12 / 2 = 6.
    const auto distance = [&](Vec2 place) { return (place.x * line.offset.x + place.y * line.offset.y) / along; };
    // Starts at 2 because the body reads the scale of index 1, the first unit behind the front.
    for (int count = 2; count <= Limits::MaxLineSize; ++count) {
        SCOPED_TRACE(count);
        EXPECT_EQ(line.ScaleOf(0, count), 1) << "the front unit keeps its size";
        const float scale = line.ScaleOf(1, count);
        EXPECT_GE(scale, 0.75f);
        EXPECT_LE(scale, 1);
        // Index 0 is left out because the front unit stands apart on the fight point and keeps
        // full size.
        for (int i = 1; i < count; ++i) {
            const Vec2 place = line.PlaceOf(i, count);
            EXPECT_EQ(line.ScaleOf(i, count), scale);
            EXPECT_GE(distance(place), -1e-4);
            EXPECT_LE(distance(place), line.depth + 1e-4);
            // Unit 1 has no predecessor behind the front to compare with. Units sharing a column
            // may be equally far, hence "not nearer" and not "farther".
            if (i > 1) {
                EXPECT_GE(distance(place), distance(line.PlaceOf(i - 1, count)) - 1e-4) << i;
            }
            for (int j = 1; j < i; ++j) {
                const Vec2 apart = place - line.PlaceOf(j, count);
                // Two cards are clear when they are apart on either axis: a card's width along the
                // line, or a row step across it. Both limits shrink with the scale, as the cards
                // do.
                const bool clear = std::abs(distance(apart)) >= line.width * scale - 1e-4 ||
                                   std::abs(apart.x * line.rowOffset.x + apart.y * line.rowOffset.y) / across >=
                                       across * scale - 1e-4;
                EXPECT_TRUE(clear) << "units " << j << " and " << i;
            }
        }
    }
}

TEST_F(LineTest, GlideIsLinearOnScaledTimeAndEndsExactlyOnItsPoint) {
    UnitTemplate& u = Template("U", 5, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    BattleUnit* unit = AllyLine()[0];
    unit->gameObject().localPosition = {0, 0};
    unit->StartRoutine(Line::Glide(&unit->gameObject(), {3, 0}, 0.5f));
    world.RunFor(0.25);
    // Halfway through 0.5 s the unit should be at 1.5 of 3. At 6 units a second, the tolerance of
    // 0.11 allows for about 0.018 s of frame rounding.
    EXPECT_NEAR(unit->gameObject().localPosition.x, 1.5f, 0.11f);
    world.engine().clock.timeScale = 0;
    const float held = unit->gameObject().localPosition.x;
    world.Frames(30);
    EXPECT_EQ(unit->gameObject().localPosition.x, held);
    world.engine().clock.timeScale = 1;
    // About 0.25 s of the glide is left, so 0.5 s overshoots its end and shows that the unit stops
    // on the point and not beyond it.
    world.RunFor(0.5);
    EXPECT_EQ(unit->gameObject().localPosition, platform::Vec3(3, 0, 0));
}

TEST_F(LineTest, ClearPreDropsUnitsWhoseRemovalHasBegun) {
    UnitTemplate& u = Template("U", 5, 1);
    UnitTemplate& gone = Template("Gone", 5, 1);
    BuildAndOpen({Ally(u), Ally(gone), Ally(u)}, {Enemy(u)});
    // Setting the flag by hand leaves the unit in the line, so the two calls below differ just in
    // their argument: false keeps all three, true drops this one.
    AllyLine()[1]->isAlive = false;
    AllyLine().UpdateUnitsPositions(false);
    EXPECT_EQ(AllyLine().Count(), 3);
    AllyLine().UpdateUnitsPositions(true);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"U", "U"}));
}

struct PlacementCase {
    Target target;
    int casterIndex;  // -1: the caster is not in the line
    int lineIndex;    // the caster's recorded place when it fell
    int expected;     // position of the new unit, -1 when it is not placed
};

class AddUnitTest : public LineTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(AddUnitTest, InsertsRelativeToTheCaster) {
    const PlacementCase& c = GetParam();
    UnitTemplate& u = Template("U", 5, 1);
    UnitTemplate& s = Template("S", 5, 1);
    BuildAndOpen({Ally(u), Ally(u), Ally(u)}, {Enemy(u)});
    Line& line = AllyLine();
    // An enemy unit serves as the caster that the ally line cannot find.
    BattleUnit* caster = c.casterIndex >= 0 ? line[c.casterIndex] : EnemyLine()[0];
    caster->lineIndex = c.lineIndex;
    BattleUnit* summon = Spawn(line, s);
    const double started = Now();
    auto handle = master->StartRoutine(line.AddUnit(summon, c.target, caster));
    // Read before any frame has run: AddUnit must insert the unit before its first wait.
    EXPECT_EQ(line.GetIndexOf(summon), c.expected);
    RunUntil([&] { return !handle.IsRunning(); });
    EXPECT_GE(Now() - started + 1e-6, line.duration);  // waits even when nothing was placed
    EXPECT_EQ(line.Count(), c.expected >= 0 ? 4 : 3);
}

// In a line of three, Next takes the caster's own index and pushes it back (1 gives 1), while
// Previous goes one behind it (1 gives 2). A caster outside the line falls back to the front,
// except that Self uses its recorded place, capped at the end: 7 becomes 3.
INSTANTIATE_TEST_SUITE_P(Placements, AddUnitTest,
                         ::testing::Values(PlacementCase{Target::First, 1, -1, 0}, PlacementCase{Target::Last, 1, -1, 3},
                                           PlacementCase{Target::Next, 1, -1, 1}, PlacementCase{Target::Next, -1, -1, 0},
                                           PlacementCase{Target::Previous, 1, -1, 2},
                                           PlacementCase{Target::Previous, 2, -1, 3},
                                           PlacementCase{Target::Previous, -1, -1, 0},
                                           PlacementCase{Target::Self, 2, -1, 2},
                                           // A fallen caster summons at the place it had.
                                           PlacementCase{Target::Self, -1, 1, 1}, PlacementCase{Target::Self, -1, 7, 3},
                                           PlacementCase{Target::Self, -1, -1, 0},
                                           PlacementCase{Target::Adjacent, 1, -1, -1},
                                           PlacementCase{Target::All, 1, -1, -1},
                                           PlacementCase{Target::HightestHp, 1, -1, -1}));

TEST_F(LineTest, RandomPlacementNeverGoesBehindTheLastUnit) {
    UnitTemplate& u = Template("U", 5, 1);
    UnitTemplate& s = Template("S", 5, 1);
    BuildAndOpen({Ally(u)}, {Enemy(u)});
    for (int i = 0; i < 5; ++i) {
        BattleUnit* summon = Spawn(AllyLine(), s);
        const int before = AllyLine().Count();
        // The routine is not waited for, so later summons join while earlier glides are still
        // running. The order must be right regardless.
        master->StartRoutine(AllyLine().AddUnit(summon, Target::Random, AllyLine()[0]));
        const int at = AllyLine().GetIndexOf(summon);
        EXPECT_GE(at, 0);
        EXPECT_LT(at, before);  // a line of one always takes it at the front
    }
    EXPECT_EQ(AllyLine().Count(), 6);
}

TEST_F(LineTest, AUnitLeavingTheSceneLeavesItsLine) {
    UnitTemplate& u = Template("U", 5, 1);
    UnitTemplate& gone = Template("Gone", 5, 1);
    BuildAndOpen({Ally(u), Ally(gone), Ally(u)}, {Enemy(u)});
    // Destroys the object directly, without a fall or a call to UpdateUnitsPositions. The line
    // must still drop the unit within one frame.
    AllyLine()[1]->gameObject().Destroy();
    world.Frames(1);
    EXPECT_EQ(Names(AllyLine()), (std::vector<std::string>{"U", "U"}));
}

TEST_F(LineTest, SelectionOverALineCopiesIt) {
    UnitTemplate& a = Template("A", 3, 1);
    UnitTemplate& b = Template("B", 1, 1);
    BuildAndOpen({Ally(a), Ally(b)}, {Enemy(a)});
    auto all = AllyLine().GetUnits(Target::All, 1, AllyLine()[0], -1);
    // Emptying the returned list must not touch the line's own units.
    all.clear();
    EXPECT_EQ(AllyLine().Count(), 2);
    // HightestHp picks the unit with the least health: between A with 3 and B with 1, it returns
    // B.
    const auto lowest = AllyLine().GetUnits(Target::HightestHp, 1, AllyLine()[0], -1);
    ASSERT_EQ(lowest.size(), 1u);
    EXPECT_EQ(lowest[0]->name, "B");
}

}  // namespace
}  // namespace battletest
