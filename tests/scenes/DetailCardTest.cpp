// The detail card through the pointer: a tap in the shop and in the collection, a long press in the
// battle (which plays no turn).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleUnit.h"
#include "battle/Master.h"
#include "frontend/Collection.h"
#include "game/UnitDetail.h"
#include "model/TemporaryStorage.h"
#include "model/UnitCreationInfo.h"
#include "platform/Camera.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/SlotCollection.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::GameObject;

class DetailCardTest : public test::FrontendTest {
protected:
    DetailCardTest() : FrontendTest(true) {}

    GameObject* Named(const std::string& name) {
        GameObject* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (found || !object.activeSelf()) return;
            if (object.name == name) {
                found = &object;
                return;
            }
            for (const auto& child : object.Children()) walk(*child);
        };
        for (const auto& root : engine().Roots()) walk(*root);
        return found;
    }
    void Tap(platform::Vec2 at) {
        world.backend().Tap(at);
        Frames(1);
    }
    platform::Vec2 OnScreen(const GameObject& object) const {
        return platform::Camera::Main()->WorldToScreen(object.Position());
    }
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
    MenuUnit* offer = master->unitShopCollection->Units().front();
    Tap(OnScreen(offer->gameObject()));
    Game::UnitDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->name->text, offer->name);
    EXPECT_NE(detail->skills->text.find("▶ Lv 1: "), std::string::npos);
    EXPECT_EQ(detail->level->text, "Lv 1 · 11 exp to Lv 2");
    EXPECT_EQ(detail->value->text, "Sells for 1 🪙");

    // The book on the narrow card opens every level over the screen.
    Tap(Named("SkillPopUpShopBook")->Position().XY());
    GameObject* full = Named("DetailCard");
    ASSERT_NE(full, nullptr);
    const auto* card = full->GetComponent<Game::UnitDetail>();
    EXPECT_EQ(card->name->text, offer->name);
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
    const UnitTemplate* shown = card->GetComponent<Main_menu::CollectionUnit>()->unitTemplate;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(detail->name->text, shown->name);
    EXPECT_EQ(detail->stats->text, "⚔️ " + std::to_string(shown->damage) + "    ❤️ " + std::to_string(shown->health));

    Tap({20, 20});
    EXPECT_EQ(OpenDetail(), nullptr);
    EXPECT_NE(Named("CollectionPanel"), nullptr) << "closing the card leaves the collection open";
}

TEST_F(DetailCardTest, ALongPressOnABattleUnitOpensItsDetailsAndPlaysNoTurn) {
    Storage::TemporaryStorage::ResetValues();
    Storage::TemporaryStorage::creationInfos->push_back(
        MakeCreationInfo(&test::TestWorld::UnitById("Squire"), nullptr, true, 0));
    engine().LoadScene("Battle");
    RunFor(1);
    auto* master = engine().FindObjectOfType<Master>();
    ASSERT_NE(master, nullptr);
    BattleUnit* ally = nullptr;
    for (BattleUnit* unit : engine().FindObjectsOfType<BattleUnit>())
        if (unit->belongsToPlayer) ally = unit;
    ASSERT_NE(ally, nullptr);
    const platform::Vec2 at = OnScreen(ally->gameObject()) + platform::Vec2{0, 40};

    world.backend().Press(at);
    RunFor(platform::Input::LongPressSeconds + 0.2);
    world.backend().Release(at);
    Frames(1);
    Game::UnitDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->name->text, ally->name);
    Tap({640, 360});
    EXPECT_EQ(OpenDetail(), nullptr);
    RunFor(1);
    EXPECT_EQ(master->turnCount, 0) << "neither the long press nor closing the card plays a turn";
}

}  // namespace
