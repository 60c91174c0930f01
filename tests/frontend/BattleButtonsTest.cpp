/*
 * Checks how the pause, speed and autoplay toggles of a battle act on the engine's time scale, the
 * stored preferences and the hint finger. BuildScene makes the toggles and binds them to a
 * BattleButtons; a test then runs one frame, in which stored choices are applied, and flips
 * toggles to see what follows. The expected scale is 0 while paused, otherwise 10 with speed on
 * and 1 with it off.
 */
#include "battle/BattleButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TutorialFinger.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::Toggle;

// The toggles as the battle scene has them: off, each bound to its handler.
class BattleButtonsTest : public test::FrontendTest {
protected:
    // May be called again within one test for a second battle. The members then point to the new
    // objects, while nothing here removes the earlier ones.
    void BuildScene() {
        platform::Engine::BuildScope scope(engine());
        finger = engine().CreateObject("Finger")->AddComponent<TutorialFinger>();
        platform::GameObject* root = engine().CreateObject("BattleButtons");
        buttons = root->AddComponent<BattleButtons>();
        pause = engine().CreateObject("Pause", root)->AddComponent<Toggle>();
        speed = engine().CreateObject("Speed", root)->AddComponent<Toggle>();
        autoplay = engine().CreateObject("Autoplay", root)->AddComponent<Toggle>();
        buttons->pause = pause;
        buttons->speed = speed;
        buttons->autoplay = autoplay;
        // The listeners capture the fixture and read its buttons member when they fire, so it has
        // to be set before a toggle changes. After a second BuildScene, toggles of the first one
        // would reach the new BattleButtons as well.
        pause->AddListener([this](bool value) { buttons->TogglePause(value); });
        speed->AddListener([this](bool value) { buttons->ToggleSpeed(value); });
        autoplay->AddListener([this](bool value) { buttons->ToggleAutoplay(value); });
        // Stands in for the battle controller's AutoPlay flag.
        autoplay->AddListener([this](bool value) { controllerAutoPlay = value; });
    }

    float TimeScale() { return engine().clock.timeScale; }

public:  // the press tables name the toggles
    BattleButtons* buttons = nullptr;
    Toggle *pause = nullptr, *speed = nullptr, *autoplay = nullptr;
    bool controllerAutoPlay = false;
    // A Ref tests false once its finger has been removed, which is how the tests see it go; a raw
    // pointer would stay non-null.
    platform::Ref<TutorialFinger> finger;
};

TEST_F(BattleButtonsTest, FirstBattleEverRunsAtNormalSpeedWithoutAutoPlay) {
    BuildScene();
    Frames(1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(speed->IsOn());
    EXPECT_FALSE(autoplay->IsOn());
    EXPECT_FALSE(controllerAutoPlay);
    EXPECT_TRUE(finger);
}

TEST_F(BattleButtonsTest, AutoPlayHidesTheHintFingerForGood) {
    BuildScene();
    Frames(1);
    autoplay->SetIsOn(true);
    Frames(1);
    EXPECT_FALSE(finger);
    EXPECT_EQ(world.preferences().GetInt(TutorialFinger::UsedKey), 1);

    // The next battle: the finger removes itself, and toggling still works.
    BuildScene();
    Frames(1);
    // The first battle stored autoplay as on, so it is switched off here first to make the next
    // line a real change from off to on.
    autoplay->SetIsOn(false);
    autoplay->SetIsOn(true);
    Frames(1);
    EXPECT_FALSE(finger);
    EXPECT_TRUE(controllerAutoPlay);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Autoplay"), 1);
}

// Names a toggle by pointer to member, because the tables are built before a fixture, and so
// before a toggle, exists.
struct Press {
    Toggle* BattleButtonsTest::*toggle;
    bool on;
    float timeScale;  // expected after the press
};

class BattleButtonsSequenceTest : public BattleButtonsTest,
                                  public ::testing::WithParamInterface<std::vector<Press>> {};

// The presses of a table add up within one scene, so each expected scale depends on the rows
// before it. In the first table speed goes off during the pause, so releasing the pause gives 1
// and not the 10 from before it.
TEST_P(BattleButtonsSequenceTest, TimeScaleFollowsPauseAndSpeed) {
    BuildScene();
    Frames(1);
    int step = 0;
    for (const Press& press : GetParam()) {
        (this->*press.toggle)->SetIsOn(press.on);
        EXPECT_EQ(TimeScale(), press.timeScale) << "after press " << step;
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, BattleButtonsSequenceTest,
    ::testing::Values(
        // Speed on, pause on, speed off while paused, pause off.
        std::vector<Press>{{&BattleButtonsTest::speed, true, 10},
                           {&BattleButtonsTest::pause, true, 0},
                           {&BattleButtonsTest::speed, false, 0},
                           {&BattleButtonsTest::pause, false, 1}},
        // Speed chosen while paused takes effect when pause is released.
        std::vector<Press>{{&BattleButtonsTest::pause, true, 0},
                           {&BattleButtonsTest::speed, true, 0},
                           {&BattleButtonsTest::pause, false, 10}}),
    [](const ::testing::TestParamInfo<std::vector<Press>>& info) {
        // Names go by index, and gtest wants them unique: a third table would get the second one's
        // name unless this is extended.
        return info.index == 0 ? std::string("SpeedPauseUnspeedUnpause") : std::string("PauseSpeedUnpause");
    });

TEST_F(BattleButtonsTest, SpeedAndAutoPlayAreStoredAsTheyChange) {
    BuildScene();
    Frames(1);
    speed->SetIsOn(true);
    autoplay->SetIsOn(true);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Speed"), 1);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Autoplay"), 1);
    EXPECT_TRUE(controllerAutoPlay);
    speed->SetIsOn(false);
    autoplay->SetIsOn(false);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Speed"), 0);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Autoplay"), 0);
    EXPECT_FALSE(controllerAutoPlay);
}

TEST_F(BattleButtonsTest, StoredSpeedAndAutoPlayComeBackInTheNextBattleThroughTheToggles) {
    world.preferences().SetInt("Tavrinel_BattleButton_Speed", 1);
    world.preferences().SetInt("Tavrinel_BattleButton_Autoplay", 1);
    BuildScene();
    EXPECT_EQ(TimeScale(), 1);  // nothing happens before the first frame
    Frames(1);
    EXPECT_TRUE(speed->IsOn());
    EXPECT_TRUE(autoplay->IsOn());
    EXPECT_EQ(TimeScale(), 10);
    EXPECT_EQ(buttons->TimeScale(), 10);
    // The flag is set by a listener on the toggle, so it shows that the stored value went through
    // the toggle and was not just copied into BattleButtons.
    EXPECT_TRUE(controllerAutoPlay);
}

TEST_F(BattleButtonsTest, AScaleOverriddenByTheSceneIsTheFastSpeed) {
    BuildScene();
    // Set before the first frame, as a value authored in the scene would be.
    buttons->maxSpeed = 4;
    Frames(1);
    speed->SetIsOn(true);
    EXPECT_EQ(TimeScale(), 4);
}

}  // namespace
