// The detail card through the pointer: a tap in the shop and in the collection, a long press in the
// battle (which plays no turn).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleUnit.h"
#include "battle/Master.h"
#include "frontend/Collection.h"
#include "game/UnitDetail.h"
#include "model/RunState.h"
#include "model/UnitCreationInfo.h"
#include "platform/Camera.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/SlotCollection.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::GameObject;

// Drives the scenes through the world's fake pointer and finds what they show by object name or
// component type. Points handed to the pointer are screen points: battle and shop objects go
// through OnScreen first, while canvas objects such as buttons are tapped at their own position.
class DetailCardTest : public test::FrontendTest {
protected:
    DetailCardTest() : FrontendTest(true) {}

    // The first active object of that name, under `under` or anywhere.
    GameObject* Named(const std::string& name, GameObject* under = nullptr) {
        GameObject* found = nullptr;
        // A std::function, because the lambda has to call itself. An inactive object ends the walk
        // for its whole subtree, so a child that is active itself but hidden by its parent is not
        // found.
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (found || !object.activeSelf()) return;
            if (object.name == name) {
                found = &object;
                return;
            }
            for (const auto& child : object.Children()) walk(*child);
        };
        // The starting object is tested too, so a match on `under` itself is returned before any
        // of its children.
        if (under) {
            walk(*under);
        } else {
            for (const auto& root : engine().Roots()) walk(*root);
        }
        return found;
    }
    void Tap(platform::Vec2 at) {
        world.backend().Tap(at);
        Frames(1);
    }
    // For world objects only: it needs a main camera and turns the world position into the pixels
    // that the pointer takes.
    platform::Vec2 OnScreen(const GameObject& object) const {
        return platform::Camera::Main()->WorldToScreen(object.Position());
    }
    // Holds the unit long enough for its detail card, which the release leaves open.
    void LongPress(const BattleUnit& unit) {
        // Presses 40 pixels along y from the unit's projected origin, and releases at the same
        // point so that the hold is no drag.
        const platform::Vec2 at = OnScreen(unit.gameObject()) + platform::Vec2{0, 40};
        world.backend().Press(at);
        // The extra 0.2 seconds carry the hold clearly past the threshold instead of ending right
        // on it.
        RunFor(platform::Input::LongPressSeconds + 0.2);
        world.backend().Release(at);
        Frames(1);
    }
    // Gives null both when no card exists and when the one found is hidden, so tests can use it
    // for "open" and "closed" alike. Call it again after each tap, since an earlier result says
    // nothing about the present state.
    Game::UnitDetail* OpenDetail() {
        auto* detail = engine().FindObjectOfType<Game::UnitDetail>();
        return detail && detail->gameObject().ActiveInHierarchy() ? detail : nullptr;
    }
};

TEST_F(DetailCardTest, ATapOnAnOfferShowsItsDetailsBesideTheRows) {
    engine().LoadScene("MainMenu");
    Frames(1);
    engine().LoadScene("Menu");
    RunFor(2);
    auto* master = engine().FindObjectOfType<MasterMenu>();
    ASSERT_NE(master, nullptr);
    // The first offer stands for all of them. Its name is compared with the card's, so the test
    // does not depend on which unit the shop happened to draw.
    MenuUnit* offer = master->unitShopCollection->Units().front();
    Tap(OnScreen(offer->gameObject()));
    Game::UnitDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->name->text, offer->name);
    // Only the marker and level prefix are looked for, which leaves the skill's own wording free
    // to change.
    EXPECT_NE(detail->skills->text.find("▶ Lv 1: "), std::string::npos);
    // A fresh offer has gathered no experience, so the whole 11 points to level 2 are still to go.
    EXPECT_EQ(detail->level->text, "Lv 1 · 11 exp to Lv 2");
    EXPECT_EQ(detail->value->text, "Sells for 1 🪙");

    // The book on the narrow card opens every level over the screen.
    Tap(Named("SkillPopUpShopBook")->Position().XY());
    // Looked up by object name, because the narrow card is a UnitDetail as well and a search by
    // type could return that one.
    GameObject* full = Named("DetailCard");
    ASSERT_NE(full, nullptr);
    const auto* card = full->GetComponent<Game::UnitDetail>();
    EXPECT_EQ(card->name->text, offer->name);
    // The full card lists every level, so no phrase about further levels may be left in its text.
    EXPECT_EQ(card->skills->text.find(" more level"), std::string::npos);
}

TEST_F(DetailCardTest, ATapOnACollectionCardOpensItsDetailsAndAnotherTapClosesThem) {
    engine().LoadScene("MainMenu");
    Frames(1);
    Tap(Named("CollectionButton")->Position().XY());
    Frames(1);
    GameObject* card = Named("CollectionUnit");
    ASSERT_NE(card, nullptr);
    Tap(card->Position().XY());
    Game::UnitDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    // The expected name and numbers come from the tapped card's own template, so any unit may be
    // first in the collection.
    const UnitTemplate* shown = card->GetComponent<Main_menu::CollectionUnit>()->unitTemplate;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(detail->name->text, shown->name);
    EXPECT_EQ(detail->stats->text, "⚔️ " + std::to_string(shown->damage) + "    ❤️ " + std::to_string(shown->health));

    // A point near the screen's corner, away from the card, which has to close it.
    Tap({20, 20});
    EXPECT_EQ(OpenDetail(), nullptr);
    EXPECT_NE(Named("CollectionPanel"), nullptr) << "closing the card leaves the collection open";
}

TEST_F(DetailCardTest, ALongPressOnABattleUnitOpensItsDetailsAndPlaysNoTurn) {
    Storage::Run().temporaryStorage.ResetValues();
    Storage::Run().temporaryStorage.creationInfos->push_back(
        MakeCreationInfo(&test::TestWorld::UnitById("Squire"), nullptr, true, 0));
    engine().LoadScene("Battle");
    RunFor(1);
    auto* master = engine().FindObjectOfType<Master>();
    ASSERT_NE(master, nullptr);
    BattleUnit* ally = nullptr;
    for (BattleUnit* unit : engine().FindObjectsOfType<BattleUnit>())
        if (unit->belongsToPlayer) ally = unit;
    ASSERT_NE(ally, nullptr);
    LongPress(*ally);
    Game::UnitDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->name->text, ally->name);
    Tap({640, 360});
    EXPECT_EQ(OpenDetail(), nullptr);
    RunFor(1);
    EXPECT_EQ(master->turnCount, 0) << "neither the long press nor closing the card plays a turn";
}

// The test content's Bee stands above every tier its schedule reaches: it only comes as a summon.
TEST_F(DetailCardTest, ASummonShowsNoTierOnItsCardsNorOnItsDetails) {
    Storage::Run().temporaryStorage.ResetValues();
    for (const char* id : {"Bee", "Squire"})
        Storage::Run().temporaryStorage.creationInfos->push_back(MakeCreationInfo(&test::TestWorld::UnitById(id), nullptr, true, 0));
    engine().LoadScene("Battle");
    RunFor(1);
    BattleUnit* bee = nullptr;
    for (BattleUnit* unit : engine().FindObjectsOfType<BattleUnit>()) {
        if (!unit->belongsToPlayer) continue;
        GameObject* mark = Named("TierMark", &unit->gameObject());
        ASSERT_NE(mark, nullptr);
        const bool summon = unit->name == "Bee";
        EXPECT_EQ(mark->GetComponent<platform::TextLabel>()->text, summon ? "" : "★1") << unit->name;
        EXPECT_EQ(Named("TierBack", mark)->GetComponent<platform::Sprite>()->enabled, !summon) << unit->name;
        if (summon) bee = unit;
    }
    ASSERT_NE(bee, nullptr);
    LongPress(*bee);
    ASSERT_NE(OpenDetail(), nullptr);
    EXPECT_EQ(OpenDetail()->name->text, "Bee");
    EXPECT_EQ(OpenDetail()->tier->text, "Summoned, never on offer");
    EXPECT_EQ(OpenDetail()->value->text, "") << "a summon is never for sale";

    engine().LoadScene("MainMenu");
    Frames(1);
    Tap(Named("CollectionButton")->Position().XY());
    Frames(1);
    int opened = 0;
    for (const auto* card : engine().FindObjectsOfType<Main_menu::CollectionUnit>()) {
        if (card->unitTemplate->name != "Bee" && card->unitTemplate->name != "Squire") continue;
        ++opened;
        Tap(card->gameObject().Position().XY());
        ASSERT_NE(OpenDetail(), nullptr);
        EXPECT_EQ(OpenDetail()->tier->text, card->unitTemplate->name == "Bee" ? "Summoned, never on offer" : "★1  Tier 1");
        Tap({20, 20});
    }
    EXPECT_EQ(opened, 2);
}

}  // namespace
