/*
 * Plays shop turns through the real Menu scene and checks what the player would see and what is
 * kept for the battle. Tests start from the run state in Storage::Run(), load the scene, act
 * through taps, drags or direct Roll calls, then read the cells, pop-ups, coin count and the log
 * of named events. Most open the shop with OpenShop; those that must change something between the
 * scene's first two frames load "Menu" themselves and step the frames by hand. Time is the
 * engine's own clock, moved on by Frames, RunFor or RunUntil, so waits are checked in simulated
 * seconds.
 */
#include <algorithm>

#include "game/SkillPopUp.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "shop/Freezable.h"
#include "shop/MenuUI.h"
#include "shop/Selectable.h"
#include "game/TierController.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using Storage::ShopOfferSnapshot;

class TurnFlowTest : public ShopTest {};

TEST_F(TurnFlowTest, FirstTurnOfARunFillsEveryOfferForFreeAndKeepsTheBattleButtonHidden) {
    Storage::Run().temporaryStorage.ResetValues();
    OpenShop();

    EXPECT_EQ(Team().Units().size(), 0u);
    // ASSERT rather than EXPECT: one empty cell ends the test here, naming its index.
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) ASSERT_NE(OfferUnit(i), nullptr) << "unit cell " << i;
    for (std::size_t i = 0; i < BoosterShop().CellCount(); ++i) ASSERT_NE(OfferBooster(i), nullptr) << "booster cell " << i;
    EXPECT_EQ(Storage::Run().coinCount, 10) << "the opening roll is free";
    EXPECT_TRUE(Purse().readyToBuy);
    EXPECT_FALSE(Master().battleBtn->activeSelf());
    // The whole log is compared, so this fixes the order as well as the content: the roll comes
    // before the level start, and nothing else is logged.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Roll", "LevelStart"}));

    Master().Roll();
    EXPECT_EQ(Storage::Run().coinCount, 9) << "a later roll costs a coin";
    EXPECT_EQ(Count("Roll"), 2);
}

TEST_F(TurnFlowTest, AnEmptyPurseAtTheOpeningDrawsNothingButStillShowsTheNotice) {
    Storage::Run().temporaryStorage.ResetValues();
    world.engine().LoadScene("Menu");
    Frames(1);
    // The purse is emptied after the frame that creates it and before the next one, in which the
    // opening roll would happen. Both the purse's own count and the run's coinCount go to zero, so
    // neither can pay for it.
    Purse().count = 0;
    Storage::Run().coinCount = 0;
    Frames(1);

    EXPECT_TRUE(NoticeShown());
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) EXPECT_EQ(UnitShop().Cell(i)->Content(), nullptr);
    EXPECT_EQ(Count("Roll"), 0);
    EXPECT_EQ(Count("LevelStart"), 1);
}


TEST_F(TurnFlowTest, TheTeamComesBackInItsCellsWithoutItsOneBattleModifiers) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    // The last argument decides which modifier outlives the battle: the false one, (2, 2), must be
    // gone when the shop opens and the true one, (1, 0), must stay.
    auto first = Info(knight, 0, nullptr, {UnitModifier(2, 2, false), UnitModifier(1, 0, true)});
    auto third = Info(knight, 12);
    // A record's index is its cell, so the null in the middle is needed to keep cell 1 empty and
    // put the third record in cell 2.
    Storage::Run().temporaryStorage.creationInfos = std::vector{first, std::shared_ptr<UnitCreationInfo>(), third};
    Storage::Run().playerInfo.heartsCount = 3;
    Storage::Run().playerInfo.timeCount = 4;
    Storage::Run().playerInfo.winCount = 2;
    OpenShop();

    ASSERT_NE(TeamUnit(0), nullptr);
    EXPECT_EQ(TeamUnit(1), nullptr);
    ASSERT_NE(TeamUnit(2), nullptr);
    EXPECT_EQ(TeamUnit(0)->creationInfo, first) << "the very record comes back";
    // Read through the test's own pointer: the modifiers are removed from the shared record
    // itself, not from a copy made for the shop.
    EXPECT_EQ(*first->unitModifiers, std::vector{UnitModifier(1, 0, true)});
    EXPECT_TRUE(first->belongsToPlayer);
    // The knight's 5 and 4 with the surviving 1 and 0 read 5 and 5. Had the (2, 2) modifier
    // stayed, both would read 7.
    EXPECT_EQ(TeamUnit(0)->Damage(), 5);
    EXPECT_EQ(TeamUnit(0)->Health(), 5);
    EXPECT_EQ(TeamUnit(2)->lvl, 2);
    EXPECT_TRUE(TeamUnit(2)->tierView->expBar->activeSelf());
    EXPECT_TRUE(Master().battleBtn->activeSelf());

    auto* ui = world.engine().FindObjectOfType<MenuUI>();
    EXPECT_EQ(ui->hearts->text, "3");
    EXPECT_EQ(ui->time->text, "4");
    EXPECT_EQ(ui->win->text, "2/10");
}

TEST_F(TurnFlowTest, TurnEndSkillsRunOneAfterAnotherBeforeTheTeamIsStoredAndTheBattleLoadsTwoOrThreeSecondsLater) {
    OpenShop();
    Skill grow = MakeSkill(Skill::Type::Affect, Skill::Trigger::EndTurn, Skill::Side::Ally, Skill::Target::Self, 0, 1);
    UnitTemplate& grower = MakeTemplate("Grower", 3, 3, {grow});
    // The gap in cell 1 shows that an empty cell takes no turn of its own in the sequence: the
    // casts below go to cells 0, 2 and 3 one second apart.
    SetTeam({Info(grower), nullptr, Info(grower), Info(grower)});
    auto damages = [&] {
        return std::vector{TeamUnit(0)->Damage(), TeamUnit(2)->Damage(), TeamUnit(3)->Damage()};
    };

    TapButton("BattleButton");
    const double pressed = world.engine().clock.Time();
    TapButton("BattleButton");  // a second press while the first runs changes nothing
    // The first cast has already happened by the time the taps return, and only one has: 3 becomes
    // 4 in cell 0 alone, although the button was pressed twice.
    EXPECT_EQ(damages(), (std::vector{4, 3, 3}));
    RunFor(1.0);
    EXPECT_EQ(damages(), (std::vector{4, 4, 3}));
    RunFor(1.0);
    EXPECT_EQ(damages(), (std::vector{4, 4, 4}));
    EXPECT_TRUE(!Storage::Run().temporaryStorage.creationInfos || Storage::Run().temporaryStorage.creationInfos->empty()) << "stored only after the last cast";
    RunFor(1.0);
    ASSERT_TRUE(Storage::Run().temporaryStorage.creationInfos);
    // Four entries were set, yet five are stored: empty cells are kept as nulls, so that index and
    // cell still agree when the team comes back.
    ASSERT_EQ(Storage::Run().temporaryStorage.creationInfos->size(), 5u);
    EXPECT_EQ((*Storage::Run().temporaryStorage.creationInfos)[1], nullptr);
    // The skill's gain is stored as a modifier of 1 on top of the template's 3, which is how it
    // travels with the record.
    EXPECT_EQ((*Storage::Run().temporaryStorage.creationInfos)[3]->ModifiersDamage(), 1);
    const double stored = world.engine().clock.Time();

    ASSERT_TRUE(world.backend().RunUntil([&] { return battleLoads == 1; }, 60 * 10));
    const double waited = world.engine().clock.Time() - stored;
    // The wait is two or three seconds, with a tenth of a second allowed on either side for frame
    // steps.
    EXPECT_GE(waited, 1.9);
    EXPECT_LT(waited, 3.1);
    EXPECT_EQ(Count("OnClick_StartBattle"), 1);
    EXPECT_GT(stored - pressed, 2.9);
    // Runs on for longer than the longest wait, so that a second load started by the second press
    // would have shown up by now.
    RunFor(4);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(TurnFlowTest, OnceTheBattleButtonIsPressedTheTableTakesNoMoreInput) {
    OpenShop();
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    SetTeam({Info(knight), Info(knight)});
    SetUnitOffers({&knight, &knight});
    const int coins = Storage::Run().coinCount;
    // A Ref tests false once its object is destroyed, so it can tell a sold unit from a living one
    // where a raw pointer would dangle.
    const platform::Ref<MenuUnit> sold(TeamUnit(0));
    const auto soldInfo = sold->creationInfo;

    TapButton("BattleButton");
    // Everything a player could try during the wait before the battle loads.
    Drag(*Team().Cell(0), Bin());
    Drag(*Team().Cell(1), *Team().Cell(0));
    Drag(*UnitShop().Cell(0), *Team().Cell(2));
    Drag(*UnitShop().Cell(1), Freezer());
    TapButton("RollButton");
    Frames(1);

    EXPECT_TRUE(sold);
    EXPECT_EQ(TeamUnit(0), sold.Get());
    EXPECT_EQ(TeamUnit(2), nullptr);
    EXPECT_FALSE(OfferUnit(1)->IsFrozen());
    EXPECT_EQ(Storage::Run().coinCount, coins);
    // OpenShop has already logged one roll, so a count of 1 means the tap on the roll button did
    // nothing.
    EXPECT_EQ(Count("Roll"), 1) << "only the opening roll";
    EXPECT_EQ(Count("Unit_Sell") + Count("Unit_Buy"), 0);

    ASSERT_TRUE(world.backend().RunUntil([&] { return battleLoads == 1; }, 60 * 10));
    ASSERT_TRUE(Storage::Run().temporaryStorage.creationInfos);
    EXPECT_EQ((*Storage::Run().temporaryStorage.creationInfos)[0], soldInfo) << "what fights is what stood on the table";
}

TEST_F(TurnFlowTest, FrozenOffersSurviveTheBattleAndTheOpeningRollWhileTheRestIsRedrawn) {
    OpenShop();
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    BoosterTemplate& apple = MakeBooster("Apple");
    // The flags match the offers by position: only the unit in cell 1 is frozen, and below only
    // the booster in cell 0.
    SetUnitOffers({&knight, &knight, &knight}, {false, true, false});
    SetBoosterOffers({&apple, &apple}, {true, false});
    const platform::Ref<MenuUnit> loose(OfferUnit(0));

    GoToBattleAndBack();
    EXPECT_FALSE(loose);
    ASSERT_NE(OfferUnit(1), nullptr);
    // Templates are compared by address, which tells the test's own knight from whatever the
    // catalogue offers.
    EXPECT_EQ(OfferUnit(1)->creationInfo->unitTemplate, &knight);
    EXPECT_TRUE(OfferUnit(1)->IsFrozen());
    EXPECT_TRUE(OfferUnit(1)->freezable->frozenAura->activeSelf());
    EXPECT_NE(OfferUnit(0)->creationInfo->unitTemplate, &knight) << "redrawn from the catalogue";
    EXPECT_EQ(OfferBooster(0)->boosterTemplate, &apple);
    EXPECT_TRUE(OfferBooster(0)->IsFrozen());
    EXPECT_NE(OfferBooster(1)->boosterTemplate, &apple);

    // A bought frozen booster's cell is filled by the next roll.
    SetTeam({Info(knight)});
    Drag(*BoosterShop().Cell(0), *Team().Cell(0));
    Master().Roll();
    Frames(1);
    EXPECT_NE(OfferBooster(0), nullptr);
}

TEST_F(TurnFlowTest, ThePopUpsFollowTheSelection) {
    OpenShop();
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    BoosterTemplate& apple = MakeBooster("Apple");
    // Only the first unit carries a booster, so moving the selection from it to the second must
    // close the booster pop-up while the player's stays open.
    SetTeam({Info(knight, 0, &apple), Info(knight)});
    SetUnitOffers({&knight});
    SetBoosterOffers({&apple});
    auto shown = [](const platform::Ref<SkillPopUp>& p) { return p->gameObject().activeSelf(); };
    MasterMenu& master = Master();

    PressAt(OfferUnit(0)->gameObject().Position());
    EXPECT_TRUE(shown(master.skillPopUpShop));
    EXPECT_FALSE(shown(master.skillPopUpPlayer));
    EXPECT_FALSE(shown(master.boosterPopUp));

    PressAt({0, 4.5f});  // the background
    EXPECT_EQ(Selectable::selectedUnit.Get(), nullptr);
    EXPECT_TRUE(shown(master.skillPopUpShop)) << "nothing selected leaves the shop pop-up as it was";
    EXPECT_FALSE(shown(master.skillPopUpPlayer));

    PressAt(TeamUnit(0)->gameObject().Position());
    EXPECT_TRUE(shown(master.skillPopUpPlayer));
    EXPECT_FALSE(shown(master.skillPopUpShop));
    EXPECT_TRUE(shown(master.boosterPopUp));
    EXPECT_EQ(master.boosterPopUp->unitName->text, "Apple");

    PressAt(TeamUnit(1)->gameObject().Position());
    EXPECT_TRUE(shown(master.skillPopUpPlayer));
    EXPECT_FALSE(shown(master.boosterPopUp));

    PressAt(OfferBooster(0)->gameObject().Position());
    EXPECT_FALSE(shown(master.skillPopUpPlayer));
    EXPECT_FALSE(shown(master.skillPopUpShop));
    EXPECT_TRUE(shown(master.boosterPopUp));
}

TEST_F(TurnFlowTest, ARollThatRemovesTheShownOfferTakesItsButtonsAndPopUpAlong) {
    OpenShop();
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    auto* ui = world.engine().FindObjectOfType<MenuUI>();
    auto shown = [](const platform::Ref<SkillPopUp>& p) { return p->gameObject().activeSelf(); };
    MasterMenu& master = Master();

    // Selected when the roll takes it away.
    SetUnitOffers({&knight});
    PressAt(OfferUnit(0)->gameObject().Position());
    // Checked with ASSERT because the later "not shown" checks would prove nothing if the button
    // and pop-up had never appeared.
    ASSERT_TRUE(MenuUI::IsShown(ui->freezeBtn.Get()));
    ASSERT_TRUE(shown(master.skillPopUpShop));
    TapButton("RollButton");
    Frames(1);
    EXPECT_EQ(Selectable::selectedUnit.Get(), nullptr);
    EXPECT_FALSE(MenuUI::IsShown(ui->freezeBtn.Get()));
    EXPECT_FALSE(MenuUI::IsShown(ui->unfreezeBtn.Get()));
    EXPECT_FALSE(shown(master.skillPopUpShop));

    // Shown but no longer selected: the pop-up still describes it until it goes.
    SetUnitOffers({&knight});
    PressAt(OfferUnit(0)->gameObject().Position());
    PressAt({0, 4.5f});  // the background
    ASSERT_TRUE(shown(master.skillPopUpShop));
    TapButton("RollButton");
    Frames(1);
    EXPECT_FALSE(shown(master.skillPopUpShop));
}

TEST_F(TurnFlowTest, TheTierPopUpTakesThePressesAroundItAndClosesOnThem) {
    Storage::Run().playerInfo.timeCount = 3;
    world.engine().LoadScene("Menu");
    Frames(1);
    auto* tiers = world.engine().FindObjectOfType<Game::TierController>();
    // The schedule is set between the frame that creates the controller and the next, in which it
    // is read; turn 3 is listed, so the pop-up opens.
    tiers->timeSpritePairs = {{3, "3️⃣"}};
    Frames(1);
    ASSERT_TRUE(tiers->popup->activeSelf());
    const std::size_t teamBefore = Team().Units().size();

    // A drag of an offer onto the team while the pop-up is open neither buys nor moves anything.
    Drag(*UnitShop().Cell(0), *Team().Cell(0));
    EXPECT_FALSE(tiers->popup->activeSelf());
    EXPECT_EQ(Team().Units().size(), teamBefore);
    EXPECT_EQ(Count("Unit_Buy"), 0);

    // The same drag as before now buys, which proves that the pop-up alone stopped the first one.
    Drag(*UnitShop().Cell(0), *Team().Cell(0));
    EXPECT_EQ(Count("Unit_Buy"), 1) << "closed, the table takes presses again";
}

TEST_F(TurnFlowTest, TheTierRisesOnScheduledTurnsAfterTheOpeningRoll) {
    // Highest tier on offer in both shops. An empty cell fails the cast and is skipped, and with
    // no offers at all the result is 0.
    auto highestOffered = [&] {
        int highest = 0;
        for (ISlotable* offer : UnitShop().Contents())
            if (auto* unit = dynamic_cast<MenuUnit*>(offer)) highest = std::max(highest, unit->creationInfo->unitTemplate->tier);
        for (ISlotable* offer : BoosterShop().Contents())
            if (auto* booster = dynamic_cast<Booster*>(offer)) highest = std::max(highest, booster->boosterTemplate->tier);
        return highest;
    };
    world.engine().LoadScene("Menu");
    Frames(1);
    auto* tiers = world.engine().FindObjectOfType<Game::TierController>();
    tiers->timeSpritePairs = {{3, "3️⃣"}, {6, "6️⃣"}};
    Frames(1);
    EXPECT_EQ(Storage::Run().maxTier, 1);
    EXPECT_FALSE(tiers->popup->activeSelf());

    Storage::Run().playerInfo.timeCount = 3;
    world.engine().LoadScene("Menu");
    Frames(1);
    // Loading the scene again brings a new controller, so it is looked up again and given its
    // schedule again.
    tiers = world.engine().FindObjectOfType<Game::TierController>();
    tiers->timeSpritePairs = {{3, "3️⃣"}, {6, "6️⃣"}};
    Frames(1);
    EXPECT_EQ(Storage::Run().maxTier, 2);
    EXPECT_TRUE(tiers->popup->activeSelf());
    EXPECT_EQ(tiers->turnLabel->text, "Turn 3");
    EXPECT_EQ(tiers->tierLabel->text, "Tier 2");
    EXPECT_EQ(tiers->tierImage->picture, "3️⃣");
    EXPECT_EQ(Count("ShowTierPopup_Tier 2"), 1);
    EXPECT_EQ(highestOffered(), 1) << "the opening offers still come from the old tier";
    int highest = 0;
    for (int roll = 0; roll < 40; ++roll) {
        // Each roll costs a coin, so without refilling the purse the 40 rolls would run dry after
        // ten.
        Storage::Run().coinCount = 10;
        Master().Roll();
        Frames(1);
        highest = std::max(highest, highestOffered());
    }
    // Exactly 2: the new tier does turn up in the rolls, and nothing above it is ever offered.
    EXPECT_EQ(highest, 2);
}

TEST_F(TurnFlowTest, ATurnListedTwiceRaisesTheTierTwiceWithOneFormatting) {
    Storage::Run().playerInfo.timeCount = 5;
    world.engine().LoadScene("Menu");
    Frames(1);
    auto* tiers = world.engine().FindObjectOfType<Game::TierController>();
    // Turn 5 matches the first and last entries, so the tier goes from 1 to 3, while the label and
    // both events keep the text "Tier 2". The picture is the last match's, "c"; the entry for turn
    // 4 has no effect.
    tiers->timeSpritePairs = {{5, "a"}, {4, "b"}, {5, "c"}};
    Frames(1);
    EXPECT_EQ(Storage::Run().maxTier, 3);
    EXPECT_EQ(tiers->tierLabel->text, "Tier 2");
    EXPECT_EQ(tiers->tierImage->picture, "c");
    EXPECT_EQ(Count("ShowTierPopup_Tier 2"), 2);
}

}  // namespace
}  // namespace shoptest
