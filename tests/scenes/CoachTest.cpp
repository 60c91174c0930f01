// The shop's first-run coach through the pointer: shown once, stepped with Next, ended with Skip or
// its last step and remembered, and never in the way of the table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/CoinManager.h"
#include "platform/Camera.h"
#include "platform/ui/Button.h"
#include "shop/Coach.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::GameObject;

class CoachTest : public test::FrontendTest {
protected:
    CoachTest() : FrontendTest(true) {}

    void OpenShop() {
        engine().LoadScene("MainMenu");
        Frames(1);
        engine().LoadScene("Menu");
        RunFor(2);
    }
    Coach* ShownCoach() { return engine().FindObjectOfType<Coach>(); }
    void TapButton(const std::string& name) {
        for (auto* button : engine().FindObjectsOfType<platform::Button>())
            if (button->gameObject().name == name) {
                world.backend().Tap(button->gameObject().Position().XY());
                Frames(1);
                return;
            }
        FAIL() << name << " is not shown";
    }
};

TEST_F(CoachTest, NextStepsThroughAndTheLastStepEndsItForGood) {
    OpenShop();
    Coach* coach = ShownCoach();
    ASSERT_NE(coach, nullptr) << "a first visit shows the coach";
    const std::size_t steps = coach->steps.size();
    ASSERT_GE(steps, 6u);
    EXPECT_EQ(coach->progress->text, "1 / " + std::to_string(steps));
    for (std::size_t i = 1; i < steps; ++i) {
        TapButton("CoachNext");
        EXPECT_EQ(coach->StepIndex(), i);
    }
    EXPECT_FALSE(world.preferences().HasKey(Coach::DoneKey)) << "not ended before its last step";
    TapButton("CoachNext");
    EXPECT_EQ(ShownCoach(), nullptr);
    EXPECT_EQ(world.preferences().GetInt(Coach::DoneKey), 1);

    OpenShop();
    EXPECT_EQ(ShownCoach(), nullptr) << "never shown again";
}

TEST_F(CoachTest, SkipEndsItAtOnceAndTheTableWorksWhileItShows) {
    OpenShop();
    ASSERT_NE(ShownCoach(), nullptr);
    // A drag from an offer into the team goes through while the coach shows.
    auto* master = engine().FindObjectOfType<MasterMenu>();
    const int coins = CoinManager::Count;
    const platform::Camera* camera = platform::Camera::Main();
    const platform::Vec2 from = camera->WorldToScreen(master->unitShopCollection->Cell(0)->gameObject().Position());
    const platform::Vec2 to = camera->WorldToScreen(master->playerCollection->Cell(0)->gameObject().Position());
    world.backend().Press(from);
    Frames(1);
    world.backend().Move(to);
    Frames(1);
    world.backend().Release(to);
    Frames(2);
    EXPECT_EQ(CoinManager::Count, coins - MenuUnit::UnitPrice);

    TapButton("CoachSkip");
    EXPECT_EQ(ShownCoach(), nullptr);
    EXPECT_EQ(world.preferences().GetInt(Coach::DoneKey), 1);
}

}  // namespace
