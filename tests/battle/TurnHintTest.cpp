/*
 * Checks when the tap hint and the auto-play finger show. Open sets the turn count, builds a
 * one-against-one battle and ties a TurnHint to two plain objects, whose active flags are what the
 * tests read. One test follows a first battle through a pause and its first turn; the other lists
 * the cases in which the tap hint stays away.
 */
#include "battle/TurnHint.h"

#include <gtest/gtest.h>

#include "game/TutorialFinger.h"
#include "model/RunState.h"
#include "platform/Preferences.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {


class TurnHintTest : public BattleTest {
protected:
    platform::GameObject* hint = nullptr;
    platform::GameObject* finger = nullptr;  // the auto-play finger's look

    void Open(int turn) {
        Storage::Run().playerInfo.timeCount = turn;
        // 100 health against 1 damage keeps the battle going well past the first turn.
        UnitTemplate& u = Template("U", 100, 1);
        BuildAndOpen({Ally(u)}, {Enemy(u)});
        auto* turnHint = world.engine().CreateObject("TurnHint")->AddComponent<TurnHint>();
        turnHint->master = master;
        hint = world.engine().CreateObject("Hint", &turnHint->gameObject());
        // Starts hidden, so finding it active later proves that TurnHint showed it.
        hint->SetActive(false);
        turnHint->hint = hint;
        finger = world.engine().CreateObject("FingerLook");
        turnHint->finger = finger;
        world.Frames(1);
    }
};

// One lesson at a time: the auto-play finger shows only once the tap hint has done its work.
TEST_F(TurnHintTest, TheFirstBattleOfARunSaysToTapUntilTheFirstTurnAndOnlyThenPointsAtAutoPlay) {
    Open(1);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(finger->activeSelf());
    world.engine().clock.timeScale = 0;  // paused: the pause notice says what to do
    // Frames go on at time scale 0, so the hint must follow the pause without any game time
    // passing.
    world.Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(finger->activeSelf()) << "the tap hint comes back after the pause";
    world.engine().clock.timeScale = 1;
    world.Frames(1);
    EXPECT_TRUE(hint->activeSelf());
    PressZ();
    world.Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
    // Being ready for the next turn must not bring the hint back.
    RunUntil([&] { return master->readyToFight; });
    world.Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
}

struct Untold {
    const char* what;
    int turn;
    bool autoPlayUsed;
    bool autoPlayOn;
};

class TurnHintUntoldTest : public TurnHintTest, public ::testing::WithParamInterface<Untold> {};

TEST_P(TurnHintUntoldTest, LaterBattlesAndPlayersWhoKnowAutoPlayAreNotTold) {
    const Untold& c = GetParam();
    platform::Preferences::Current().SetInt(TutorialFinger::UsedKey, c.autoPlayUsed ? 1 : 0);
    Open(c.turn);
    // Open has already run a frame, so in the last row the hint must be taken down again.
    master->SetAutoPlay(c.autoPlayOn);
    world.Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
}

// Each row differs from an untaught first battle in one value, so each condition is enough alone.
INSTANTIATE_TEST_SUITE_P(Cases, TurnHintUntoldTest,
                         ::testing::Values(Untold{"a later battle", 2, false, false},
                                           Untold{"auto-play used before", 1, true, false},
                                           Untold{"auto-play on", 1, false, true}));

}  // namespace
}  // namespace battletest
