// What the player sees and presses: drag markers, the selection, the shop buttons, the hint finger.
#include <functional>

#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/ui/Button.h"
#include "shop/DragAndDrop.h"
#include "shop/MenuUI.h"
#include "shop/Selectable.h"
#include "game/TutorialFinger.h"
#include "tests/shop/ShopFixture.h"
#include "model/RunState.h"

namespace shoptest {
namespace {

// Each test starts from the same table: knights in team cells 0 and 3, a monk in cell 1, cells 2
// and 4 empty, a knight and a monk on offer, and one booster. The expected lists below follow this
// layout, so changing it means working them out again.
class PointerTest : public ShopTest {
protected:
    void SetUp() override {
        OpenShop();
        knight = &MakeTemplate("Knight", 3, 3);
        monk = &MakeTemplate("Monk", 2, 2);
        // A nullptr keeps its cell empty, so the second knight stands in cell 3 and not in cell 2.
        SetTeam({Info(*knight), Info(*monk), nullptr, Info(*knight)});
        SetUnitOffers({knight, monk});
        SetBoosterOffers({&MakeBooster("Apple")});
    }

    // The look of a team cell's arrow: "" when hidden.
    std::string Arrow(std::size_t cell) const {
        auto* arrow = Team().Cell(cell)->arrow.Get();
        return arrow->gameObject().activeSelf() ? arrow->picture : "";
    }
    // Works as Arrow does, for the mark that shows where a dragged booster would go.
    std::string Mark(std::size_t cell) const {
        auto* mark = Team().Cell(cell)->boosterMark.Get();
        return mark->gameObject().activeSelf() ? mark->picture : "";
    }
    // One entry for each team cell in order, five in all, so a whole row can be compared at once.
    std::vector<std::string> Arrows() const {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < Team().CellCount(); ++i) all.push_back(Arrow(i));
        return all;
    }
    // Looked up anew on each call, and it needs an open shop, since the result is dereferenced
    // unchecked.
    MenuUI& Ui() const { return *platform::Engine::Current().FindObjectOfType<MenuUI>(); }
    // In the order sell, freeze, unfreeze.
    std::vector<bool> Buttons() const {
        return {MenuUI::IsShown(Ui().sellBtn.Get()), MenuUI::IsShown(Ui().freezeBtn.Get()),
                MenuUI::IsShown(Ui().unfreezeBtn.Get())};
    }

    UnitTemplate* knight = nullptr;
    UnitTemplate* monk = nullptr;
};

TEST_F(PointerTest, PressingAUnitMarksWhereItMayGoWhateverTheCoins) {
    const Slot& cell = *Team().Cell(0);
    // The expected pictures are read from a cell, so the test checks which look shows and not what
    // the picture is called.
    const std::string off = cell.arrowOff, on = cell.arrowOn, merge = cell.arrowMerge;
    auto& backend = world.backend();

    backend.Press(ScreenOf(TeamUnit(0)->gameObject().Position()));
    Frames(1);
    // The knight's own cell is lit, the monk of another kind shows nothing, the empty cells 2 and
    // 4 can take it, and the knight in cell 3 offers a merge.
    EXPECT_EQ(Arrows(), (std::vector<std::string>{on, "", off, merge, off}));
    backend.Release(ScreenOf(TeamUnit(0)->gameObject().Position()));
    Frames(1);
    EXPECT_EQ(Arrows(), (std::vector<std::string>{on, "", off, merge, off})) << "a tap picks it up, marks and all";
    EXPECT_EQ(DragAndDrop::picked.Get(), TeamUnit(0)->dragAndDrop.Get());
    PressAt(TeamUnit(0)->gameObject().Position());
    EXPECT_EQ(Arrows(), (std::vector<std::string>(5, ""))) << "a second tap puts it down";
    EXPECT_EQ(DragAndDrop::picked.Get(), nullptr);

    // With no coins the marks must still show. The offered knight has no team cell of its own, so
    // this time both team knights offer a merge.
    Storage::Run().coinCount = 0;
    backend.Press(ScreenOf(OfferUnit(0)->gameObject().Position()));
    Frames(1);
    EXPECT_EQ(Arrows(), (std::vector<std::string>{merge, "", off, merge, off}));
    backend.Release(ScreenOf(OfferUnit(0)->gameObject().Position()));
    Frames(1);
    EXPECT_FALSE(NoticeShown()) << "a release over its own cell asks nobody for coins";
}

TEST_F(PointerTest, ADraggedBoosterMarksExactlyTheUnitUnderIt) {
    const Slot& cell = *Team().Cell(0);
    auto& backend = world.backend();
    backend.Press(ScreenOf(OfferBooster(0)->gameObject().Position()));
    Frames(1);
    EXPECT_EQ(Arrows(), (std::vector<std::string>(5, ""))) << "no arrows for a booster";
    backend.Move(ScreenOf(Team().Cell(1)->DropCentre()));
    Frames(1);
    // Every unit in the team shows a mark as long as the booster is held, and only the one under
    // the pointer is lit. Moving on to cell 3 has to put out the mark on cell 1.
    EXPECT_EQ(Mark(0), cell.boosterMarkOff);
    EXPECT_EQ(Mark(1), cell.boosterMarkOn);
    EXPECT_EQ(Mark(2), "") << "an empty cell shows no mark";
    EXPECT_EQ(Mark(3), cell.boosterMarkOff);
    backend.Move(ScreenOf(Team().Cell(3)->DropCentre()));
    Frames(1);
    EXPECT_EQ(Mark(1), cell.boosterMarkOff);
    EXPECT_EQ(Mark(3), cell.boosterMarkOn);
    // A point on the bare table, away from the slots: the release feeds nobody, the marks go and
    // the booster stays on offer.
    backend.Move(ScreenOf({0, 4.5f}));
    Frames(1);
    backend.Release(ScreenOf({0, 4.5f}));
    Frames(1);
    EXPECT_EQ(Mark(3), "");
    EXPECT_NE(OfferBooster(0), nullptr);
}

// A tap on a thing and then a tap on where it should go does what the drag would.
TEST_F(PointerTest, ATapThenATapOnASlotDoesWhatTheDragWould) {
    // The positions are functions, not values, because the table is set anew for each case and
    // they can be asked for only after that. The second one is asked for after the first tap has
    // taken effect.
    struct Case {
        const char* what;
        std::function<platform::Vec3()> first, second;
        std::function<void()> expect;
    };
    // Each helper returns a function that keeps its own copy of the index and looks the object up
    // when called.
    const auto offer = [this](std::size_t i) { return [this, i] { return OfferUnit(i)->gameObject().Position(); }; };
    const auto teamUnit = [this](std::size_t i) { return [this, i] { return TeamUnit(i)->gameObject().Position(); }; };
    const auto cell = [this](std::size_t i) { return [this, i] { return Team().Cell(i)->gameObject().Position(); }; };
    const std::vector<Case> cases{
        {"buy into an empty cell", offer(1), cell(2),
         [this] {
             ASSERT_NE(TeamUnit(2), nullptr);
             EXPECT_EQ(TeamUnit(2)->Template(), monk);
             EXPECT_EQ(OfferUnit(1), nullptr);
         }},
        {"buy into a unit of its kind", offer(0), teamUnit(3),
         [this] {
             // Both knights start with no experience, so the total is the merge's bonus alone: 0 +
             // 0 + ExpPerMerge.
             EXPECT_EQ(TeamUnit(3)->TotalExp(), MenuUnit::ExpPerMerge);
             EXPECT_EQ(OfferUnit(0), nullptr);
         }},
        {"feed a booster", [this] { return OfferBooster(0)->gameObject().Position(); }, teamUnit(1),
         [this] { EXPECT_NE(TeamUnit(1)->GetBoosterTemplate(), nullptr); }},
        {"freeze an offer", offer(1), [this] { return Freezer().gameObject().Position(); },
         [this] { EXPECT_TRUE(OfferUnit(1)->IsFrozen()); }},
        {"sell a team unit", teamUnit(1), [this] { return Bin().gameObject().Position(); },
         [this] { EXPECT_EQ(TeamUnit(1), nullptr); }},
        {"move a team unit into an empty cell", teamUnit(1), cell(4),
         [this] {
             EXPECT_EQ(TeamUnit(1), nullptr);
             ASSERT_NE(TeamUnit(4), nullptr);
             EXPECT_EQ(TeamUnit(4)->Template(), monk);
         }},
        {"a team unit after a team unit only looks", teamUnit(0), teamUnit(3),
         [this] {
             // Here the tap differs from a drag: both are knights, and a drag would merge them,
             // but the second tap just picks up the other unit. Zero experience on both shows that
             // no merge took place.
             EXPECT_EQ(TeamUnit(0)->TotalExp(), 0);
             EXPECT_EQ(TeamUnit(3)->TotalExp(), 0);
             EXPECT_EQ(DragAndDrop::picked.Get(), TeamUnit(3)->dragAndDrop.Get());
         }},
        {"the table puts it down", offer(1), [] { return platform::Vec3{0, 4.5f, 0}; },
         [this] {
             EXPECT_EQ(DragAndDrop::picked.Get(), nullptr);
             EXPECT_NE(OfferUnit(1), nullptr);
             EXPECT_EQ(TeamUnit(2), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases buy, sell and move things, so the table is laid again for each. The loop sets
        // no coins: the three buying cases cost 3 + 3 + 3, which the starting 10 cover, so another
        // one could run short.
        SetTeam({Info(*knight), Info(*monk), nullptr, Info(*knight)});
        SetUnitOffers({knight, monk});
        SetBoosterOffers({&MakeBooster("Apple")});
        // What is picked up is static and outlasts a case. Left in place, it would turn the next
        // case's first tap into a second one.
        DragAndDrop::Unpick();
        PressAt(c.first());
        ASSERT_NE(DragAndDrop::picked.Get(), nullptr) << "the first tap picks it up";
        PressAt(c.second());
        Frames(2);
        c.expect();
    }
}

// The whole cell takes a drop, not only its middle; a tap picked up before a drag is put down.
TEST_F(PointerTest, ADropAnywhereOnACellLandsAndADragPutsDownWhatATapPickedUp) {
    PressAt(OfferUnit(0)->gameObject().Position());
    ASSERT_NE(DragAndDrop::picked.Get(), nullptr);
    const Slot& target = *Team().Cell(2);
    // The offset keeps the release inside the cell but far from its middle. The monk is dragged
    // while the knight is still picked up, so the template check below also shows which of the two
    // was bought.
    DragTo(*UnitShop().Cell(1), target.gameObject().Position() + platform::Vec3{0.8f, 0.9f, 0});
    ASSERT_NE(TeamUnit(2), nullptr) << "a release near the cell's corner lands";
    EXPECT_EQ(TeamUnit(2)->Template(), monk);
    EXPECT_EQ(DragAndDrop::picked.Get(), nullptr);
    EXPECT_NE(OfferUnit(0), nullptr) << "the offer picked up before stays where it was";
}

TEST_F(PointerTest, PressingTheSelectedObjectAgainRaisesTheNotificationTwice) {
    int raised = 0;
    // The event is static and the handler refers to a local variable, so it has to be removed
    // under the same key before the test returns.
    Selectable::OnSelected.Add(this, [&] { ++raised; });
    Selectable* selectable = TeamUnit(0)->GetComponent<Selectable>();
    PressAt(TeamUnit(0)->gameObject().Position());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(selectable->aura->activeSelf());
    EXPECT_FLOAT_EQ(selectable->outline->GetFloat(Selectable::Thickness), selectable->widthOutline);
    PressAt(TeamUnit(0)->gameObject().Position());
    // The second press raises it twice, 1 + 2 = 3, and the unit stays selected.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Selectable::selectedUnit.Get(), selectable);

    PressAt(OfferUnit(0)->gameObject().Position());
    // Selecting another object takes both the aura and the outline off the first; an outline is
    // hidden by a thickness of 0.
    EXPECT_FALSE(selectable->aura->activeSelf());
    EXPECT_FLOAT_EQ(selectable->outline->GetFloat(Selectable::Thickness), 0);
    Selectable::OnSelected.Remove(this);
}

TEST_F(PointerTest, APressOnTheBackgroundClearsTheSelectionUnlessItLandsOnAButton) {
    PressAt(TeamUnit(0)->gameObject().Position());
    // The sell button lies over the background; pressing it sells instead of clearing.
    world.backend().Tap(Ui().sellBtn->gameObject().Position().XY());
    // Had the press cleared the selection first, there would have been nothing to sell. The sale
    // pays 1 coin: 10 + 1 = 11.
    EXPECT_EQ(TeamUnit(0), nullptr);
    EXPECT_EQ(Storage::Run().coinCount, 11);

    PressAt(TeamUnit(1)->gameObject().Position());
    ASSERT_NE(Selectable::selectedUnit.Get(), nullptr);
    PressAt({0, 4.5f});
    EXPECT_EQ(Selectable::selectedUnit.Get(), nullptr);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
}

TEST_F(PointerTest, TheButtonsFollowTheSelectionAndTheFrozenFlag) {
    PressAt(TeamUnit(1)->gameObject().Position());
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false})) << "a team unit: sell only";
    // Called directly because the freeze button is hidden for a team unit: the method itself has
    // to refuse, not just the button.
    Ui().Freeze();
    EXPECT_FALSE(TeamUnit(1)->IsFrozen());
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));

    PressAt(OfferUnit(1)->gameObject().Position());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    TapButton("FreezeButton");
    EXPECT_TRUE(OfferUnit(1)->IsFrozen());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true})) << "frozen: unfreeze only";
    TapButton("UnfreezeButton");
    EXPECT_FALSE(OfferUnit(1)->IsFrozen());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));

    // The offer is still selected here, so this tries the same refusal for a sale; the coins stay
    // at 10.
    Ui().Sell();
    EXPECT_NE(OfferUnit(1), nullptr) << "an offer cannot be sold";
    EXPECT_EQ(Storage::Run().coinCount, 10);

    PressAt(OfferBooster(0)->gameObject().Position());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    Ui().Freeze();
    EXPECT_TRUE(OfferBooster(0)->IsFrozen());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true}));
}

TEST_F(PointerTest, TheHintFingerWigglesUntilDismissedAndNeverComesBack) {
    platform::Engine& engine = world.engine();
    auto* finger = engine.CreateObject("Finger")->AddComponent<TutorialFinger>();
    finger->wiggles = true;  // as the battle's look sets it
    // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer is
    // no longer usable.
    const platform::Ref<TutorialFinger> ref(finger);
    Frames(1);
    // The checks fall at about 0.45, 0.95 and 1.25 seconds: grown, nearly back to normal size, and
    // growing again. A change to the wiggle's timing moves these points.
    RunFor(0.45);
    EXPECT_GT(finger->gameObject().localScale.x, 1.05f);
    RunFor(0.5);
    EXPECT_LT(finger->gameObject().localScale.x, 1.05f);
    RunFor(0.3);
    EXPECT_GT(finger->gameObject().localScale.x, 1.01f) << "wiggling again a second after the first";

    finger->HideFinger();
    Frames(1);
    EXPECT_FALSE(ref);
    // The dismissal is stored in the preferences, and that is what makes the next finger remove
    // itself.
    EXPECT_EQ(platform::Preferences::Current().GetInt(TutorialFinger::UsedKey), 1);

    const platform::Ref<TutorialFinger> later(engine.CreateObject("Finger")->AddComponent<TutorialFinger>());
    Frames(1);
    EXPECT_FALSE(later) << "once dismissed, gone on its first frame";
}

}  // namespace
}  // namespace shoptest
