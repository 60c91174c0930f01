#include "game/RunMenu.h"

#include <gtest/gtest.h>

#include "model/RunState.h"
#include "platform/Engine.h"
#include "tests/common/FrontendTest.h"

namespace {


// The menu as the shop scene builds it.
class RunMenuTest : public test::FrontendTest {
protected:
    RunMenuTest() : FrontendTest(true) {
        engine().LoadScene("Menu");
        Frames(2);
        menu = engine().FindObjectOfType<RunMenu>();
    }

    // One tick: at half speed a frame of 1/60 s may hold none.
    void Escape() {
        world.backend().Key(platform::Key::Escape);
        world.backend().Tick();
    }
    bool Shown(const platform::Ref<platform::GameObject>& object) const { return object && object->activeSelf(); }
    float TimeScale() { return engine().clock.timeScale; }

    RunMenu* menu = nullptr;
};

TEST_F(RunMenuTest, EscapeOpensTheMenuAndStepsBackOnePanelAtATime) {
    ASSERT_NE(menu, nullptr);
    engine().clock.timeScale = 0.5f;  // whatever the scene ran at comes back on Resume
    Escape();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(Shown(menu->panel));
    EXPECT_EQ(TimeScale(), 0);  // the scene stands still under the menu

    menu->OpenSettings();
    Escape();
    EXPECT_FALSE(Shown(menu->settings));
    EXPECT_TRUE(menu->IsOpen());
    menu->AskToAbandon();
    Escape();
    EXPECT_FALSE(Shown(menu->confirmation));
    EXPECT_TRUE(menu->IsOpen());
    Escape();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(Shown(menu->panel));
    EXPECT_EQ(TimeScale(), 0.5f);
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
}

TEST_F(RunMenuTest, AbandoningAsksFirstThenEndsTheRunAsLosingTheLastHeartDoes) {
    ASSERT_NE(menu, nullptr);
    menu->Open();
    menu->AskToAbandon();
    menu->KeepPlaying();
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
    EXPECT_TRUE(menu->IsOpen());

    menu->AskToAbandon();
    menu->Abandon();
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 0);
    EXPECT_TRUE(Storage::Run().playerInfo.lostBattle);
    EXPECT_FALSE(Shown(menu->panel));
    EXPECT_FALSE(Shown(menu->button));
    ASSERT_TRUE(menu->runSummary);
    EXPECT_TRUE(menu->runSummary->gameObject().activeSelf());
    Escape();  // the run is over: nothing to go back to
    EXPECT_FALSE(menu->IsOpen());

    RunFor(1.2);  // the continue button comes on real time while the scene stands still
    ASSERT_TRUE(Shown(menu->runSummary->continueBtn));
    menu->runSummary->OnClick_Continue();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
}

TEST_F(RunMenuTest, EscapeDoesNothingWhileTheMenuButtonIsHidden) {
    ASSERT_NE(menu, nullptr);
    menu->button->SetActive(false);
    Escape();
    EXPECT_FALSE(menu->IsOpen());
    // A time scale still at 1 shows that the key did not pause the scene either.
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
