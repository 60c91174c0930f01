/*
 * Covers what happens when something is dragged from one slot to another: buying, merging,
 * swapping, freezing, eating and selling, and the refusals. Setup opens the shop and replaces its
 * three rows with known contents, so tests can name cells by index. One test asks a slot directly
 * whether it would accept a drop; the others mostly drive the pointer and then compare cells,
 * coins, positions and selection. The last tests load rows without the pointer and check target
 * picking.
 */
#include <stdexcept>

#include "platform/Engine.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/Selectable.h"
#include "model/TierView.h"
#include "model/RunState.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

// The starting layout the tests count on: knight and archer in team cells 0 and 1 with the other
// team cells empty, offers of knight, monk and archer in shop cells 0 to 2, and two apples. The
// knight and archer offers share their templates with team units, which is what makes a merge
// possible; the monk matches nobody.
class SlotTest : public ShopTest {
protected:
    void SetUp() override {
        OpenShop();
        knight = &MakeTemplate("Knight", 3, 3);
        archer = &MakeTemplate("Archer", 2, 4);
        monk = &MakeTemplate("Monk", 4, 1);
        apple = &MakeBooster("Apple");
        SetTeam({Info(*knight), Info(*archer)});
        SetUnitOffers({knight, monk, archer});
        SetBoosterOffers({apple, apple});
    }

    // The notice stays up for a while once shown, so it has to be switched off before a check that
    // expects none.
    void HideNotice() { Purse().notEnoughText->gameObject().SetActive(false); }

    UnitTemplate* knight = nullptr;
    UnitTemplate* archer = nullptr;
    UnitTemplate* monk = nullptr;
    BoosterTemplate* apple = nullptr;
};

// These names stand for fixed cells of the setup layout. Changing the order of units there changes
// what a case means without breaking the build.
enum class From { TeamKnight, ShopKnight, ShopMonk, Booster };
enum class To { TeamKnightCell, TeamArcherCell, TeamEmptyCell, ShopCell, Bin, Freezer };

// One drop to judge: what is dragged, where to, the coins held beforehand, whether the slot
// accepts it, and whether the "not enough" notice comes up.
struct DropCase {
    const char* name;
    From from;
    To to;
    int coins;
    bool allowed;
    bool notice;
};

// The order of the checks shows in the notice. A booster over an empty team cell is refused with 0
// coins and no notice, so the missing unit is found before coins are asked for. An offer over
// another kind is different: with 2 coins it brings up the notice, with 3 it is refused silently,
// so there the coins are checked before the kinds are compared. Moves within the team, sales and
// freezing need no coins.
TEST_F(SlotTest, CanReceiveFollowsTheKindsOfBothSlotsAndAsksForCoinsOnlyWhereAPurchaseHappens) {
    const DropCase cases[] = {
        {"shop unit to freezer, no coins asked", From::ShopKnight, To::Freezer, 0, true, false},
        {"booster to freezer", From::Booster, To::Freezer, 0, true, false},
        {"team unit to freezer", From::TeamKnight, To::Freezer, 10, false, false},
        {"team unit to an empty team cell", From::TeamKnight, To::TeamEmptyCell, 0, true, false},
        {"team unit to its own cell", From::TeamKnight, To::TeamKnightCell, 0, true, false},
        {"team unit onto another kind", From::TeamKnight, To::TeamArcherCell, 0, true, false},
        {"team unit to the bin", From::TeamKnight, To::Bin, 0, true, false},
        {"team unit to a shop cell", From::TeamKnight, To::ShopCell, 10, false, false},
        {"offer to an empty team cell, exact price", From::ShopKnight, To::TeamEmptyCell, 3, true, false},
        {"offer to an empty team cell, too poor", From::ShopKnight, To::TeamEmptyCell, 2, false, true},
        {"offer onto the same kind", From::ShopKnight, To::TeamKnightCell, 3, true, false},
        {"offer onto another kind, enough coins", From::ShopMonk, To::TeamArcherCell, 3, false, false},
        {"offer onto another kind, too poor", From::ShopMonk, To::TeamArcherCell, 2, false, true},
        {"offer to the bin", From::ShopKnight, To::Bin, 10, false, false},
        {"offer to another shop cell", From::ShopKnight, To::ShopCell, 10, false, false},
        {"booster onto a team unit", From::Booster, To::TeamKnightCell, 3, true, false},
        {"booster onto a team unit, too poor", From::Booster, To::TeamKnightCell, 2, false, true},
        {"booster to an empty team cell", From::Booster, To::TeamEmptyCell, 0, false, false},
        {"booster to the bin", From::Booster, To::Bin, 10, false, false},
        {"booster to a shop cell", From::Booster, To::ShopCell, 10, false, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragAndDrop* holder = nullptr;
        switch (c.from) {
            case From::TeamKnight: holder = Team().Cell(0)->dragAndDrop.Get(); break;
            case From::ShopKnight: holder = UnitShop().Cell(0)->dragAndDrop.Get(); break;
            case From::ShopMonk: holder = UnitShop().Cell(1)->dragAndDrop.Get(); break;
            case From::Booster: holder = BoosterShop().Cell(0)->dragAndDrop.Get(); break;
        }
        Slot* target = nullptr;
        switch (c.to) {
            case To::TeamKnightCell: target = Team().Cell(0); break;
            case To::TeamArcherCell: target = Team().Cell(1); break;
            case To::TeamEmptyCell: target = Team().Cell(2); break;
            // This shop cell holds the archer offer, so the cases for it test a drop on an
            // occupied cell.
            case To::ShopCell: target = UnitShop().Cell(2); break;
            case To::Bin: target = &Bin(); break;
            case To::Freezer: target = &Freezer(); break;
        }
        ASSERT_NE(holder, nullptr);
        HideNotice();
        Storage::Run().coinCount = c.coins;
        // Asking does not perform the drop, so the layout from setup serves all cases and just the
        // coins and the notice are reset between them.
        EXPECT_EQ(target->CanReceive(*holder), c.allowed);
        EXPECT_EQ(NoticeShown(), c.notice);
    }
}

// The price check includes equality: 3 coins buy an offer costing 3 and leave 0. The offer's own
// object moves into the team instead of being copied, so the pointer taken before the drag must be
// the one found in the new cell.
TEST_F(SlotTest, BuyingIntoAnEmptyCellWithExactlyThePriceMovesTheOfferIntoTheTeam) {
    Storage::Run().coinCount = 3;
    MenuUnit* offer = OfferUnit(2);
    Drag(*UnitShop().Cell(2), *Team().Cell(3));

    EXPECT_EQ(TeamUnit(3), offer);
    EXPECT_EQ(UnitShop().Cell(2)->Content(), nullptr);
    EXPECT_EQ(Storage::Run().coinCount, 0);
    EXPECT_TRUE(offer->creationInfo->belongsToPlayer);
    EXPECT_EQ(offer->gameObject().Position(), Team().Cell(3)->gameObject().Position());
    EXPECT_TRUE(offer->tierView->expBar->activeSelf()) << "a team unit shows its level";
    EXPECT_EQ(Selectable::selectedUnit.Get(), offer->GetComponent<Selectable>());
    EXPECT_EQ(Count("Unit_Buy"), 1);
    EXPECT_TRUE(Master().battleBtn->activeSelf());
}

// The unit already in the team survives and the offer is absorbed. Two fresh 3/3 knights make one
// 4/4 knight with 3 experience, the price of 3 is still paid, and the team stays at two units.
TEST_F(SlotTest, BuyingOntoTheSameKindMergesAndEmptiesTheShopCell) {
    MenuUnit* receiver = TeamUnit(0);
    Drag(*UnitShop().Cell(0), *Team().Cell(0));

    EXPECT_EQ(TeamUnit(0), receiver);
    EXPECT_EQ(receiver->TotalExp(), 3);
    EXPECT_EQ(receiver->Health(), 4);
    EXPECT_EQ(receiver->Damage(), 4);
    EXPECT_EQ(UnitShop().Cell(0)->Content(), nullptr);
    EXPECT_EQ(Storage::Run().coinCount, 7);
    EXPECT_EQ(Team().Units().size(), 2u);
}

TEST_F(SlotTest, TeamDropsSwapOtherKindsMergeTheSameKindAndMayLandOnTheirOwnCell) {
    MenuUnit* first = TeamUnit(0);
    MenuUnit* second = TeamUnit(1);
    Drag(*Team().Cell(0), *Team().Cell(1));
    EXPECT_EQ(TeamUnit(0), second);
    EXPECT_EQ(TeamUnit(1), first);
    EXPECT_EQ(first->gameObject().Position(), Team().Cell(1)->gameObject().Position());
    EXPECT_EQ(second->gameObject().Position(), Team().Cell(0)->gameObject().Position());

    // Source and target are the same unit here and so also of the same kind. The drop must count
    // as no move at all; merging would have the unit absorb itself and empty its cell.
    Drag(*Team().Cell(1), *Team().Cell(1));
    EXPECT_EQ(TeamUnit(1), first);
    EXPECT_EQ(first->gameObject().Position(), Team().Cell(1)->gameObject().Position());

    SetTeam({Info(*knight), nullptr, Info(*knight)});
    MenuUnit* receiver = TeamUnit(2);
    Drag(*Team().Cell(0), *Team().Cell(2));
    EXPECT_EQ(TeamUnit(0), nullptr) << "the absorbed unit's cell empties";
    // The unit in the target cell is the one that stays, so a pointer to the dragged unit is of no
    // use after a merge.
    EXPECT_EQ(TeamUnit(2), receiver);
    EXPECT_EQ(receiver->TotalExp(), 3);
    EXPECT_EQ(Storage::Run().coinCount, 10) << "moves within the team cost nothing";
}

// The freezer never holds anything: a drop on it flips the offer's frozen state and the offer goes
// back to its own cell. A second drop therefore thaws it. A team unit is turned away and returns
// unchanged.
TEST_F(SlotTest, TheFreezerTogglesOffersInPlaceAndRefusesTeamUnits) {
    MenuUnit* offer = OfferUnit(1);
    Drag(*UnitShop().Cell(1), Freezer());
    EXPECT_TRUE(offer->IsFrozen());
    EXPECT_TRUE(offer->freezable->frozenAura->activeSelf());
    EXPECT_EQ(OfferUnit(1), offer);
    EXPECT_EQ(offer->gameObject().Position(), UnitShop().Cell(1)->gameObject().Position());
    Drag(*UnitShop().Cell(1), Freezer());
    EXPECT_FALSE(offer->IsFrozen());

    Booster* booster = OfferBooster(0);
    Drag(*BoosterShop().Cell(0), Freezer());
    EXPECT_TRUE(booster->IsFrozen());

    MenuUnit* member = TeamUnit(0);
    Drag(*Team().Cell(0), Freezer());
    EXPECT_FALSE(member->IsFrozen());
    EXPECT_EQ(TeamUnit(0), member);
    EXPECT_EQ(Storage::Run().coinCount, 10);
}

// The pointer is driven step by step so that the checks come exactly one frame after the release.
// The eater keeps the booster's template, not the Booster object, which is why the template can be
// compared after the object is gone.
TEST_F(SlotTest, ABoosterIsEatenByTheUnitUnderItAndItsCellEmptiesOnTheNextFrame) {
    MenuUnit* eater = TeamUnit(1);
    const platform::Ref<Booster> booster(OfferBooster(1));
    DragAndDrop* holder = BoosterShop().Cell(1)->dragAndDrop.Get();
    auto& backend = world.backend();
    backend.Press(ScreenOf(holder->gameObject().Position()));
    Frames(1);
    backend.Move(ScreenOf(Team().Cell(1)->DropCentre()));
    Frames(1);
    backend.Release(ScreenOf(Team().Cell(1)->DropCentre()));
    // The release frame: bought and eaten, still present until the frame ends.
    Frames(1);
    EXPECT_EQ(eater->GetBoosterTemplate(), apple);
    EXPECT_EQ(eater->creationInfo->boosterTemplate, apple);
    EXPECT_EQ(Storage::Run().coinCount, 7);
    EXPECT_FALSE(booster) << "the bought booster is gone";
    EXPECT_EQ(BoosterShop().Contents()[1], nullptr);
    EXPECT_TRUE(BoosterShop().Cell(1)->IsEmpty());
    EXPECT_EQ(Selectable::selectedUnit.Get(), eater->GetComponent<Selectable>());
}

// Having no coins makes the missing notice meaningful: a purchase attempt would have brought it
// up, so its absence shows that none was tried.
TEST_F(SlotTest, ABoosterOverAnEmptyCellOrBetweenSlotsGoesBackWithoutTradeOrNotice) {
    Storage::Run().coinCount = 0;
    Booster* booster = OfferBooster(0);
    Drag(*BoosterShop().Cell(0), *Team().Cell(4));
    EXPECT_EQ(OfferBooster(0), booster);
    EXPECT_FALSE(NoticeShown());

    MenuUnit* member = TeamUnit(0);
    // The point halfway between two drop centres belongs to neither cell, so the release finds no
    // slot and the unit returns to where it came from.
    const platform::Vec3 between = (Team().Cell(0)->DropCentre() + Team().Cell(1)->DropCentre()) * 0.5f;
    DragTo(*Team().Cell(0), between);
    EXPECT_EQ(TeamUnit(0), member);
    EXPECT_EQ(member->gameObject().Position(), Team().Cell(0)->gameObject().Position());
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(booster->gameObject().Position(), BoosterShop().Cell(0)->gameObject().Position());
}

TEST_F(SlotTest, TheBinSellsATeamUnitForOneCoin) {
    Drag(*Team().Cell(1), Bin());
    EXPECT_EQ(TeamUnit(1), nullptr);
    EXPECT_EQ(Storage::Run().coinCount, 11);
    EXPECT_EQ(Count("Unit_Sell"), 1);
    EXPECT_EQ(Team().Units().size(), 1u);
}

// Seven infos meet five cells. Entries 0 and 4 put monks into their cells, the empty entries leave
// theirs alone, so the archer stays in cell 1, and entries 5 and 6 are ignored. That makes three
// units: monk, archer, monk.
TEST_F(SlotTest, LoadingFillsCellByCellSkipsNoneEntriesAndIgnoresExtraInfos) {
    MenuUnit* kept = TeamUnit(1);
    Team().LoadUnits({Info(*monk), nullptr, nullptr, nullptr, Info(*monk), Info(*monk), Info(*monk)});
    // The knight replaced in cell 0 is still around until a frame has run, so counting units
    // before this could include it.
    Frames(1);
    EXPECT_EQ(TeamUnit(1), kept) << "a none entry leaves its cell as it was";
    EXPECT_EQ(TeamUnit(4)->creationInfo->unitTemplate, monk);
    EXPECT_EQ(Team().Units().size(), 3u) << "the cell under the new unit lost its old holder; extras went nowhere";

    const auto contents = Team().Contents();
    ASSERT_EQ(contents.size(), 5u);
    EXPECT_EQ(contents[2], nullptr);
    EXPECT_EQ(contents[3], nullptr);
}

// Next leads towards cell 0 and Previous away from it. With units in cells 0 and 2, one step from
// either must reach the other; counting cells would end on the empty cell 1 and find nobody.
TEST_F(SlotTest, TargetsCountUnitsNotCellsSoAGapMakesNoDifference) {
    SetTeam({Info(*knight), nullptr, Info(*archer)});
    MenuUnit* front = TeamUnit(0);
    MenuUnit* back = TeamUnit(2);
    EXPECT_EQ(Team().GetUnits(Skill::Target::Next, 1, back), std::vector<MenuUnit*>{front});
    EXPECT_EQ(Team().GetUnits(Skill::Target::Previous, 1, front), std::vector<MenuUnit*>{back});
    EXPECT_TRUE(Team().GetUnits(Skill::Target::Self, 1, nullptr).empty()) << "nobody is not a target";
}

// The row is used straight after being created, with no frame in between, so its slots have not
// been set up. Both loaders must then throw std::logic_error instead of dropping the content
// silently, and the unit loader's message is compared word for word.
TEST_F(SlotTest, LoadingARowBeforeItsCellsExistFails) {
    platform::Engine& engine = world.engine();
    auto* row = engine.CreateObject("Row")->AddComponent<SlotCollection>();
    try {
        row->LoadUnits({Info(*knight)});
        FAIL() << "no failure";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "slots is null");
    }
    EXPECT_THROW(row->LoadBoosters({apple}), std::logic_error);
}

}  // namespace
}  // namespace shoptest
