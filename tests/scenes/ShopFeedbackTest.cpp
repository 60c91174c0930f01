// What the shop shows about money and the battle button, through the pointer: prices and the roll
// that cannot be paid, coins that fly to the purse on a sale, offers that turn over on a roll, and
// the question before a battle with an empty team.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/CoinManager.h"
#include "game/PlayerSettings.h"
#include "platform/Camera.h"
#include "platform/ui/Button.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "tests/common/FrontendTest.h"
#include "model/RunState.h"
#include "model/UnitCreationInfo.h"

namespace {

using platform::GameObject;

// Every test starts in a Menu scene reached through MainMenu. SetUp looks master up once, in the
// Menu it loads, so a test that loads the scene again has to look it up again before using it.
class ShopFeedbackTest : public test::FrontendTest {
protected:
    ShopFeedbackTest() : FrontendTest(true) {}

    void SetUp() override {
        engine().LoadScene("MainMenu");
        Frames(1);
        engine().LoadScene("Menu");
        RunFor(2);
        master = engine().FindObjectOfType<MasterMenu>();
        ASSERT_NE(master, nullptr);
    }
    // Walks the object tree depth first, parents before children, and returns the first exact
    // match. An inactive object ends its branch, so nullptr means either that there is no such
    // object or that it or a parent is hidden; the tests use this to check that something has
    // gone.
    GameObject* Named(const std::string& name) {
        GameObject* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (found || !object.activeSelf()) return;
            if (object.name == name) found = &object;
            for (const auto& child : object.Children()) walk(*child);
        };
        for (const auto& root : engine().Roots()) walk(*root);
        return found;
    }
    // Passes the object's position to the pointer as it is, with no camera between, so it suits
    // objects laid out in screen pixels; things on the table go through Drag. The ASSERT leaves
    // only this helper: after a failure the calling test still runs on.
    void TapNamed(const std::string& name) {
        GameObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        world.backend().Tap(object->Position().XY());
        Frames(1);
    }
    // Takes world positions and turns them into screen ones. Press and move each get a frame of
    // their own, so the game sees a drag and not a jump, and two frames follow the release before
    // the caller looks.
    void Drag(platform::Vec3 from, platform::Vec3 to) {
        const platform::Camera* camera = platform::Camera::Main();
        world.backend().Press(camera->WorldToScreen(from));
        Frames(1);
        world.backend().Move(camera->WorldToScreen(to));
        Frames(1);
        world.backend().Release(camera->WorldToScreen(to));
        Frames(2);
    }
    // Gives nullptr when the scene has no bin, and the callers use the result unchecked.
    Slot* Bin() {
        for (Slot* slot : engine().FindObjectsOfType<Slot>())
            if (slot->type == Slot::Type::Bin) return slot;
        return nullptr;
    }
    // Needs at least one offer and a purse that can pay for it; the unit lands in the team's first
    // cell.
    void BuyFirstOffer() {
        Drag(master->unitShopCollection->Units().front()->gameObject().Position(),
             master->playerCollection->Cell(0)->gameObject().Position());
    }

    MasterMenu* master = nullptr;
};

TEST_F(ShopFeedbackTest, WhatThePurseCannotPayForShowsRed) {
    // Both labels are read while the purse can still pay, so the colours stored below are the
    // normal ones.
    platform::TextLabel* price =
        master->unitShopCollection->Units().front()->gameObject().Find("PriceTag")->Find("Amount")->GetComponent<platform::TextLabel>();
    platform::TextLabel* roll = Named("RollButton")->Find("Caption")->GetComponent<platform::TextLabel>();
    const platform::Color priceColor = price->color, rollColor = roll->color;
    // One coin short of a unit, yet enough for a roll, so exactly one of the two labels may
    // change. At 0 coins the roll changes too, and at the full unit price both must return to
    // their stored colours.
    Storage::Run().coinCount = MenuUnit::UnitPrice - 1;
    Frames(1);
    EXPECT_NE(price->color, priceColor) << "a unit that costs more than the purse holds";
    EXPECT_EQ(roll->color, rollColor) << "a roll is still paid for";
    Storage::Run().coinCount = 0;
    Frames(1);
    EXPECT_NE(roll->color, rollColor);
    Storage::Run().coinCount = MenuUnit::UnitPrice;
    Frames(1);
    EXPECT_EQ(price->color, priceColor);
    EXPECT_EQ(roll->color, rollColor);
}

TEST_F(ShopFeedbackTest, ASaleSendsCoinsToThePurseAndARollTurnsTheOffersOver) {
    BuyFirstOffer();
    ASSERT_EQ(master->playerCollection->Units().size(), 1u);
    Drag(master->playerCollection->Units().front()->gameObject().Position(), Bin()->gameObject().Position());
    Frames(1);
    EXPECT_NE(Named("FlyingCoin"), nullptr);
    // The flight has to end within this second, and the coin object has to go with it.
    RunFor(1);
    EXPECT_EQ(Named("FlyingCoin"), nullptr) << "a coin is gone once it has arrived";

    TapNamed("RollButton");
    Frames(1);
    // The offer is fetched after the roll because the roll puts new units into the shop.
    MenuUnit* offer = master->unitShopCollection->Units().front();
    // The turn narrows only the Body child. The root keeps scale 1, which is what keeps the press
    // area whole during the turn.
    EXPECT_LT(offer->gameObject().Find("Body")->localScale.x, 1) << "a new offer is still turning over";
    EXPECT_EQ(offer->gameObject().localScale.x, 1) << "while it takes presses at its full size";
    RunFor(0.5);
    EXPECT_EQ(offer->gameObject().Find("Body")->localScale.x, 1);
}

// Reduce motion: the sale's coins do not fly and new offers lie in their cells at once.
TEST_F(ShopFeedbackTest, WithReduceMotionNoCoinFliesAndNoOfferTurnsOver) {
    // Set when the shop is already open, so the setting has to work without loading the scene
    // again. The frame counts below match those of the test above, where a coin is in flight and
    // the offer still narrow at the same moments.
    Game::PlayerSettings::SetReduceMotion(true);
    BuyFirstOffer();
    Drag(master->playerCollection->Units().front()->gameObject().Position(), Bin()->gameObject().Position());
    Frames(1);
    EXPECT_EQ(Named("FlyingCoin"), nullptr);
    TapNamed("RollButton");
    Frames(1);
    EXPECT_EQ(master->unitShopCollection->Units().front()->gameObject().Find("Body")->localScale.x, 1);
}

// A card held by the pointer grows and draws over the table; put down again, it is as it was.
TEST_F(ShopFeedbackTest, AHeldCardGrowsAndDrawsOverTheTableUntilItIsPutDown) {
    MenuUnit* offer = master->unitShopCollection->Units().front();
    auto* picture = offer->spriteRenderer.Get();
    ASSERT_NE(picture, nullptr);
    const int order = picture->sortingOrder;
    const platform::Camera* camera = platform::Camera::Main();
    const platform::Vec3 from = offer->gameObject().Position();
    world.backend().Press(camera->WorldToScreen(from));
    Frames(1);
    world.backend().Move(camera->WorldToScreen(from + platform::Vec3{0, 1.5f, 0}));
    Frames(2);
    // Holding scales the root itself, unlike the turn after a roll, which scales only Body.
    EXPECT_GT(offer->gameObject().localScale.x, 1) << "held, it takes presses over a larger area too";
    EXPECT_GT(picture->sortingOrder, order);
    world.backend().Release(camera->WorldToScreen(from + platform::Vec3{0, 1.5f, 0}));
    Frames(2);
    EXPECT_EQ(offer->gameObject().localScale.x, 1) << "back in its cell";
    EXPECT_EQ(picture->sortingOrder, order);
}

TEST_F(ShopFeedbackTest, TheBattleButtonAsksBeforeABattleWithAnEmptyTeam) {
    // Buying a unit and selling it again leaves the team empty while the battle button shows,
    // which the two assertions below make sure of.
    BuyFirstOffer();
    Drag(master->playerCollection->Units().front()->gameObject().Position(), Bin()->gameObject().Position());
    ASSERT_TRUE(master->playerCollection->Units().empty());
    ASSERT_TRUE(master->battleBtn->activeSelf());

    TapNamed("BattleButton");
    ASSERT_NE(Named("EmptyTeamConfirm"), nullptr);
    TapNamed("StayButton");
    EXPECT_EQ(Named("EmptyTeamConfirm"), nullptr);
    // As long as the wait after the confirmed fight below, so a battle that had started by mistake
    // would be the active scene by now.
    RunFor(4);
    EXPECT_EQ(engine().ActiveScene(), "Menu");

    TapNamed("BattleButton");
    TapNamed("ConfirmFightButton");
    RunFor(4);
    EXPECT_EQ(engine().ActiveScene(), "Battle");
}

// The tier banner of a new tier closes at the next press anywhere, and that press still does what it
// was for: here the battle button, pressed at once.
TEST_F(ShopFeedbackTest, ATapOnTheBattleButtonWhileTheTierBannerShowsClosesItAndStartsTheBattle) {
    Storage::Run().playerInfo.timeCount = 3;  // the content's first tier turn
    // The team and the turn are set before Menu is loaded, as the scene is built from them. With a
    // unit in the team, the question about an empty team does not get in the way of the battle.
    Storage::Run().temporaryStorage.creationInfos->push_back(
        MakeCreationInfo(&test::TestWorld::UnitById("Squire"), nullptr, true, 0));
    engine().LoadScene("Menu");
    RunFor(2);
    ASSERT_NE(Named("TierPopup"), nullptr) << "a new tier is announced";
    ASSERT_NE(Named("BattleButton"), nullptr);
    TapNamed("BattleButton");
    EXPECT_EQ(Named("TierPopup"), nullptr);
    RunFor(4);
    EXPECT_EQ(engine().ActiveScene(), "Battle");
}

}  // namespace
