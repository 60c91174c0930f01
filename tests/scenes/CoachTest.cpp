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
#include "model/RunState.h"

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
    platform::Vec2 OnScreen(const platform::Component& thing) const {
        return platform::Camera::Main()->WorldToScreen(thing.gameObject().Position());
    }
    Slot* SlotOfType(Slot::Type type) {
        for (Slot* slot : engine().FindObjectsOfType<Slot>())
            if (slot->type == type) return slot;
        return nullptr;
    }
    void Drag(platform::Vec2 from, platform::Vec2 to) {
        world.backend().Press(from);
        Frames(1);
        world.backend().Move(to);
        Frames(1);
        world.backend().Release(to);
        RunFor(1);
    }
    using Lesson = Coach::Lesson;
    Lesson Asked() { return ShownCoach()->steps[ShownCoach()->StepIndex()].lesson; }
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
    const int coins = Storage::Run().coinCount;
    Drag(OnScreen(*master->unitShopCollection->Cell(0)), OnScreen(*master->playerCollection->Cell(0)));
    EXPECT_EQ(Storage::Run().coinCount, coins - MenuUnit::UnitPrice);

    TapButton("CoachSkip");
    EXPECT_EQ(ShownCoach(), nullptr);
    EXPECT_EQ(world.preferences().GetInt(Coach::DoneKey), 1);
}

// The coach follows the player: doing what a step asks moves it on, and a step whose lesson the
// player has already done, this turn or an earlier one, is passed over.
TEST_F(CoachTest, DoingWhatAStepAsksMovesItOnPastWhatIsAlreadyDone) {
    OpenShop();
    ASSERT_NE(ShownCoach(), nullptr);
    auto* master = engine().FindObjectOfType<MasterMenu>();
    SlotCollection& team = *master->playerCollection;
    SlotCollection& offers = *master->unitShopCollection;
    EXPECT_EQ(Asked(), Lesson::Buy);
    Drag(OnScreen(*offers.Cell(0)), OnScreen(*team.Cell(0)));
    EXPECT_EQ(Asked(), Lesson::Merge);
    Drag(OnScreen(*offers.Cell(1)), OnScreen(*SlotOfType(Slot::Type::Freezer)));
    EXPECT_EQ(Asked(), Lesson::Merge) << "a lesson ahead is kept for later, the step stays";

    // The next shop visit (of a new run: the main menu resets it) goes on where the player is.
    OpenShop();
    ASSERT_NE(ShownCoach(), nullptr);
    master = engine().FindObjectOfType<MasterMenu>();
    EXPECT_EQ(Asked(), Lesson::Merge);
    TapButton("CoachNext");
    EXPECT_EQ(Asked(), Lesson::Feed);
    Drag(OnScreen(*master->unitShopCollection->Cell(0)), OnScreen(*master->playerCollection->Cell(0)));
    EXPECT_EQ(Asked(), Lesson::Feed);
    Drag(OnScreen(*master->boosterShopCollection->Cell(0)), OnScreen(*master->playerCollection->Cell(0)));
    EXPECT_EQ(Asked(), Lesson::Roll) << "freezing was done already";
    TapButton("RollButton");
    EXPECT_EQ(Asked(), Lesson::Sell);
    Drag(OnScreen(*master->playerCollection->Cell(0)), OnScreen(*SlotOfType(Slot::Type::Bin)));
    EXPECT_EQ(Asked(), Lesson::Order);
    Drag(OnScreen(*master->unitShopCollection->Cell(0)), OnScreen(*master->playerCollection->Cell(0)));
    Drag(OnScreen(*master->playerCollection->Cell(0)), OnScreen(*master->playerCollection->Cell(2)));
    EXPECT_EQ(Asked(), Lesson::Battle);
    EXPECT_FALSE(world.preferences().HasKey(Coach::DoneKey));
    TapButton("BattleButton");
    EXPECT_EQ(ShownCoach(), nullptr);
    EXPECT_EQ(world.preferences().GetInt(Coach::DoneKey), 1);
}

// The pointer shows only where a step points: never for a returning player, and on the merge step
// only over a team unit that has a copy in the team or among the offers.
TEST_F(CoachTest, ThePointerShowsOnlyWhereAStepPoints) {
    const auto pointer = [&]() -> GameObject* {
        for (const auto& root : engine().Roots())
            if (GameObject* found = root->Find("CoachPointer")) return found;
        return nullptr;
    };
    OpenShop();
    auto* master = engine().FindObjectOfType<MasterMenu>();
    SlotCollection& team = *master->playerCollection;
    SlotCollection& offers = *master->unitShopCollection;
    Drag(OnScreen(*offers.Cell(0)), OnScreen(*team.Cell(0)));
    ASSERT_EQ(Asked(), Lesson::Merge);
    // Each roll brings other offers: the pointer follows whether one of them is a copy.
    for (int roll = 0; roll < 4; ++roll) {
        MenuUnit* unit = team.Units().front();
        bool copy = false;
        for (MenuUnit* offer : offers.Units()) copy |= offer->creationInfo->unitTemplate == unit->creationInfo->unitTemplate;
        ASSERT_NE(pointer(), nullptr);
        EXPECT_EQ(pointer()->activeSelf(), copy) << "roll " << roll;
        if (copy) {
            const platform::Vec2 over = OnScreen(*unit);
            EXPECT_NEAR(pointer()->Position().x, over.x, 1);
            EXPECT_GT(pointer()->Position().y, over.y);
        }
        TapButton("RollButton");
        RunFor(1);
    }

    TapButton("CoachSkip");
    OpenShop();
    ASSERT_NE(pointer(), nullptr);
    EXPECT_FALSE(pointer()->ActiveInHierarchy()) << "nothing is left at the corner once the coach is done";
    RunFor(4);
    EXPECT_FALSE(pointer()->ActiveInHierarchy());
}

}  // namespace
