/*
 * Checks the shop's coin balance in the opened shop scene: a turn begins with ten coins, trades
 * and rolls take from them, and earning stops at the largest int. The balance itself lives in the
 * shared run state, while the purse object holds the display, the ready flag and the notice. Setup
 * opens the shop first, so a test begins with ten coins.
 */
#include <limits>

#include "platform/Engine.h"
#include "tests/shop/ShopFixture.h"
#include "model/RunState.h"

namespace shoptest {
namespace {

class PurseTest : public ShopTest {
protected:
    void SetUp() override { OpenShop(); }
};

TEST_F(PurseTest, EveryTurnStartsWithTheAuthoredCoinsWhateverWasLeft) {
    EXPECT_EQ(Purse().count, 10);
    Storage::Run().coinCount = 1;
    GoToBattleAndBack();
    EXPECT_EQ(Storage::Run().coinCount, 10);
    EXPECT_EQ(Purse().coinDisplay->text, "10");
}

// The unit and the booster cost 3 each and a roll costs 1, so 10 - 3 - 3 - 1 - 1 = 2.
TEST_F(PurseTest, AUnitABoosterAndTwoRollsFromTenLeaveTwo) {
    SetTeam({Info(MakeTemplate("Knight", 3, 3))});
    SetUnitOffers({&MakeTemplate("Monk", 2, 2)});
    SetBoosterOffers({&MakeBooster("Apple")});
    Drag(*UnitShop().Cell(0), *Team().Cell(1));
    Drag(*BoosterShop().Cell(0), *Team().Cell(0));
    Master().Roll();
    Master().Roll();
    EXPECT_EQ(Storage::Run().coinCount, 2);
    EXPECT_EQ(Purse().coinDisplay->text, "2");
}

TEST_F(PurseTest, EarningPastTheTopKeepsTheTop) {
    // With 10 coins held, even this first call would overflow a plain int addition, so the sum has
    // to be capped.
    Purse().Earn(std::numeric_limits<int>::max());
    Purse().Earn(std::numeric_limits<int>::max());
    EXPECT_EQ(Storage::Run().coinCount, std::numeric_limits<int>::max());
}

TEST_F(PurseTest, SpendingChecksFirstAndSpendsOnlyOnceReady) {
    CoinManager& purse = Purse();
    purse.readyToBuy = false;
    purse.Lose(3);
    EXPECT_EQ(Storage::Run().coinCount, 10);
    EXPECT_FALSE(NoticeShown());
    purse.Lose(11);
    EXPECT_EQ(Storage::Run().coinCount, 10);
    EXPECT_TRUE(NoticeShown()) << "the check still runs while not ready";

    purse.readyToBuy = true;
    purse.Lose(11);
    EXPECT_EQ(Storage::Run().coinCount, 10) << "never below what is held";
    EXPECT_TRUE(purse.AtLeast(0));
    EXPECT_TRUE(purse.AtLeast(10));
    purse.Lose(10);
    EXPECT_EQ(Storage::Run().coinCount, 0);
    purse.Earn(4);
    EXPECT_EQ(Storage::Run().coinCount, 4);
}

TEST_F(PurseTest, ASecondFailedCheckRestartsTheNotice) {
    CoinManager& purse = Purse();
    const float shown = purse.notEnoughTime;
    EXPECT_FALSE(purse.AtLeast(11));
    RunFor(shown * 0.6);
    EXPECT_FALSE(purse.AtLeast(11));
    // By now 1.2 display times have passed since the first check but 0.6 since the second, so a
    // timer that had not restarted would have hidden the notice.
    RunFor(shown * 0.6);
    EXPECT_TRUE(NoticeShown()) << "shown for the whole time after the second check";
    RunFor(shown * 0.5);
    EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace shoptest
