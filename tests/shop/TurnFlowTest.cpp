#include <algorithm>

#include "model/PlayerInfo.h"
#include "model/TemporaryStorage.h"
#include "platform/Engine.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using Storage::PlayerInfo;
using Storage::ShopOfferSnapshot;
using Storage::TemporaryStorage;

class TurnFlowTest : public ShopTest {};

TEST_F(TurnFlowTest, FirstTurnOfARunFillsEveryOfferForFreeAndKeepsTheBattleButtonHidden) {
    TemporaryStorage::ResetValues();
    OpenShop();

    EXPECT_EQ(Team().Units().size(), 0u);
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) ASSERT_NE(OfferUnit(i), nullptr) << "unit cell " << i;
    for (std::size_t i = 0; i < BoosterShop().CellCount(); ++i) ASSERT_NE(OfferBooster(i), nullptr) << "booster cell " << i;
    EXPECT_EQ(CoinManager::Count, 10) << "the opening roll is free";
    EXPECT_TRUE(Purse().readyToBuy);
    EXPECT_FALSE(Master().battleBtn->activeSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"Roll", "LevelStart"}));

    Master().Roll();
    EXPECT_EQ(CoinManager::Count, 9) << "a later roll costs a coin";
    EXPECT_EQ(Count("Roll"), 2);
}

TEST_F(TurnFlowTest, AnEmptyPurseAtTheOpeningDrawsNothingButStillShowsTheNotice) {
    TemporaryStorage::ResetValues();
    world.engine().LoadScene("Menu");
    Frames(1);
    Purse().count = 0;
    CoinManager::Count = 0;
    Frames(1);

    EXPECT_TRUE(NoticeShown());
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) EXPECT_EQ(UnitShop().Cell(i)->Content(), nullptr);
    EXPECT_EQ(Count("Roll"), 0);
    EXPECT_EQ(Count("LevelStart"), 1);
}

}  // namespace
}  // namespace shoptest
