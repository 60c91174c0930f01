/*
 * Pins down the run state that lives in static fields, and the small records stored there. The
 * RunStateTest cases write those statics, then reset them by one of two routes: the ResetAll
 * component, which begins a new run, or ProcessState, which goes back to the values of a fresh
 * process. The routes differ in two places: only the second clears lostBattle, and only the second
 * leaves the stored lists absent rather than empty. The remaining cases need no engine and check
 * the offer snapshot and the modifier list of UnitCreationInfo.
 */
#include <gtest/gtest.h>

#include "model/PlayerInfo.h"
#include "model/ProcessState.h"
#include "game/ResetAll.h"
#include "model/TemporaryStorage.h"
#include "model/UnitCreationInfo.h"
#include "game/TierController.h"
#include "tests/common/TestWorld.h"

namespace {

using Storage::PlayerInfo;
using Storage::ShopOfferSnapshot;
using Storage::TemporaryStorage;

class RunStateTest : public test::GameTest {};

// These fields are shared by every test in the process, so the expectations hold only while writes
// made by earlier tests are undone before this body runs.
TEST_F(RunStateTest, ProcessStartValues) {
    EXPECT_EQ(PlayerInfo::Nickname, "Player");
    EXPECT_EQ(PlayerInfo::heartsCount, 5);
    EXPECT_EQ(PlayerInfo::timeCount, 1);
    EXPECT_EQ(PlayerInfo::winCount, 0);
    EXPECT_FALSE(PlayerInfo::lostBattle);
    // None yet, which the shop tells apart from an empty team.
    EXPECT_FALSE(TemporaryStorage::creationInfos.has_value());
    EXPECT_FALSE(TemporaryStorage::unitShop.has_value());
    EXPECT_FALSE(TemporaryStorage::boosterShop.has_value());
    EXPECT_EQ(Game::TierController::maxTier, 1);
}

TEST_F(RunStateTest, MainMenuStartsANewRunButRemembersTheLastDefeat) {
    // Each value set here differs from its start value, so a field that the reset skips shows up
    // below.
    PlayerInfo::heartsCount = 0;
    PlayerInfo::timeCount = 9;
    PlayerInfo::winCount = 4;
    PlayerInfo::lostBattle = true;
    TemporaryStorage::creationInfos.emplace(3);
    TemporaryStorage::unitShop.emplace(1, ShopOfferSnapshot::ForUnit(MakeCreationInfo(), true));
    TemporaryStorage::boosterShop.emplace(2);
    Game::TierController::maxTier = 3;

    // No frame is run afterwards: adding the component to the object must already do the whole
    // reset.
    world.engine().CreateObject("ResetAll")->AddComponent<Storage::ResetAll>();

    EXPECT_EQ(PlayerInfo::heartsCount, 5);
    EXPECT_EQ(PlayerInfo::timeCount, 1);
    EXPECT_EQ(PlayerInfo::winCount, 0);
    EXPECT_TRUE(PlayerInfo::lostBattle);
    // An assertion, because the next lines dereference the three optionals.
    ASSERT_TRUE(TemporaryStorage::creationInfos && TemporaryStorage::unitShop && TemporaryStorage::boosterShop);
    EXPECT_TRUE(TemporaryStorage::creationInfos->empty());
    EXPECT_TRUE(TemporaryStorage::unitShop->empty());
    EXPECT_TRUE(TemporaryStorage::boosterShop->empty());
    EXPECT_EQ(Game::TierController::maxTier, 1);
}

TEST_F(RunStateTest, ProcessStateRestoreAlsoRunsRegisteredOwners) {
    // Static, so the lambdas reach it without a capture and hold no dangling reference once this
    // body has ended.
    static int coins;
    coins = 7;
    Storage::ProcessState::Register("RunStateTest", [] { coins = 0; });
    Storage::ProcessState::Register("RunStateTest", [] { coins = -1; });  // replaces
    PlayerInfo::lostBattle = true;
    TemporaryStorage::ResetValues();

    Storage::ProcessState::RestoreInitialValues();
    EXPECT_EQ(coins, -1);
    EXPECT_FALSE(PlayerInfo::lostBattle);
    EXPECT_FALSE(TemporaryStorage::creationInfos.has_value());
}

TEST(ShopOfferSnapshotTest, KeepsTheThreeFactsOfAnOffer) {
    auto info = MakeCreationInfo();
    const auto unitOffer = ShopOfferSnapshot::ForUnit(info, true);
    EXPECT_EQ(unitOffer.creationInfo, info);
    EXPECT_TRUE(unitOffer.isFrozen);
    // The record has no template, yet it still counts as an offer.
    EXPECT_FALSE(unitOffer.IsEmpty());

    BoosterTemplate booster;
    const auto boosterOffer = ShopOfferSnapshot::ForBooster(&booster, false);
    EXPECT_EQ(boosterOffer.boosterTemplate, &booster);
    EXPECT_FALSE(boosterOffer.isFrozen);
    EXPECT_FALSE(boosterOffer.IsEmpty());
    EXPECT_TRUE(ShopOfferSnapshot::Empty().IsEmpty());
}

TEST(UnitCreationInfoTest, EmptyRecordHasNoModifierListAndFullOneAlwaysHasOne) {
    const UnitCreationInfo empty;
    EXPECT_EQ(empty.unitTemplate, nullptr);
    EXPECT_FALSE(empty.unitModifiers.has_value());
    EXPECT_EQ(empty.ToString(),
              "UnitCreationInfo(unitTemplate: none, boosterTemplate: none, totalExp: 0, belongsToPlayer: false, "
              "unitModifiers: none)");

    UnitTemplate mage;
    mage.name = "Mage";
    // No modifier list is passed, and the record still gets an empty one, which is distinct from
    // having none.
    const UnitCreationInfo full(&mage, nullptr, true, 4);
    ASSERT_TRUE(full.unitModifiers.has_value());
    EXPECT_TRUE(full.unitModifiers->empty());
    EXPECT_TRUE(full.belongsToPlayer);
    EXPECT_EQ(full.totalExp, 4);

    const UnitCreationInfo modified(&mage, nullptr, false, 0, std::vector{UnitModifier(1, -2, true)});
    EXPECT_EQ(modified.ToString(),
              "UnitCreationInfo(unitTemplate: Mage, boosterTemplate: none, totalExp: 0, belongsToPlayer: false, "
              "unitModifiers: [+1/-2 perma])");
}

TEST(UnitCreationInfoTest, DroppingOneBattleModifiersKeepsPermanentOnesInOrder) {
    UnitCreationInfo info(nullptr, nullptr, true, 0,
                          std::vector{UnitModifier(1, 1, false), UnitModifier(2, 0, true), UnitModifier(0, 5, false),
                                      UnitModifier(3, 3, true)});
    info.RemoveOneBattleModifiers();
    // Only the two entries flagged true remain, so damage sums to 2 + 3 = 5 and health to 0 + 3 =
    // 3.
    EXPECT_EQ(*info.unitModifiers, (std::vector{UnitModifier(2, 0, true), UnitModifier(3, 3, true)}));
    EXPECT_EQ(info.ModifiersDamage(), 5);
    EXPECT_EQ(info.ModifiersHealth(), 3);

    UnitCreationInfo enemy;
    // With no list there is nothing to drop, and the call must not create one; AddModifier below
    // does create it on first use.
    enemy.RemoveOneBattleModifiers();
    EXPECT_FALSE(enemy.unitModifiers.has_value());
    enemy.AddModifier(UnitModifier(1, 1, false));
    EXPECT_EQ(enemy.unitModifiers->size(), 1u);
}

}  // namespace
