/*
 * Pins down the starting values of the shared run, what ResetAll clears and what it leaves, and
 * the behaviour of the small records a run is built from. The run tests work through the reference
 * from Storage::Run(), so they see changes made by the component without passing anything to it.
 * The record tests use plain TEST and local templates, as they need no game world.
 */
#include <gtest/gtest.h>

#include "model/RunState.h"
#include "game/ResetAll.h"
#include "model/UnitCreationInfo.h"
#include "tests/common/TestWorld.h"

namespace {

using Storage::PlayerInfo;
using Storage::ShopOfferSnapshot;

// Adds nothing of its own; the world used to create the ResetAll object comes from the base
// fixture.
class RunStateTest : public test::GameTest {};

TEST_F(RunStateTest, ProcessStartValues) {
    // Needs a run that nothing has touched yet, as these are the values before any menu or shop
    // has acted.
    const Storage::RunState& run = Storage::Run();
    EXPECT_EQ(PlayerInfo::Nickname, "Player");
    EXPECT_EQ(run.playerInfo.heartsCount, 5);
    EXPECT_EQ(run.playerInfo.timeCount, 1);
    EXPECT_EQ(run.playerInfo.winCount, 0);
    EXPECT_FALSE(run.playerInfo.lostBattle);
    // None yet, which the shop tells apart from an empty team.
    EXPECT_FALSE(run.temporaryStorage.creationInfos.has_value());
    EXPECT_FALSE(run.temporaryStorage.unitShop.has_value());
    EXPECT_FALSE(run.temporaryStorage.boosterShop.has_value());
    EXPECT_EQ(run.maxTier, 1);
    EXPECT_EQ(run.coinCount, 0);
    EXPECT_TRUE(run.shopsModifiers.empty());
    EXPECT_EQ(run.coachLessons, 0u);
}

TEST_F(RunStateTest, MainMenuStartsANewRunButKeepsWhatOutlivesARun) {
    Storage::RunState& run = Storage::Run();
    // The values differ from the starting ones, hearts 0 against 5 and time 9 against 1, so a
    // field the reset skips would show.
    run.playerInfo = {.heartsCount = 0, .timeCount = 9, .winCount = 4, .lostBattle = true, .extraLifeOffered = true};
    // Makes a list of three default entries, so that the reset has something to empty.
    run.temporaryStorage.creationInfos.emplace(3);
    run.temporaryStorage.unitShop.emplace(1, ShopOfferSnapshot::ForUnit(MakeCreationInfo(), true));
    run.temporaryStorage.boosterShop.emplace(2);
    run.maxTier = 3;
    run.coinCount = 7;
    run.shopsModifiers = {UnitModifier(1, 1, true)};
    run.coachLessons = 5;
    // A copy taken before the reset, to compare with the stream afterwards.
    const platform::Random::State stream = run.random.GetState();

    // Adding the component is enough: the checks follow with no frame or update in between.
    world.engine().CreateObject("ResetAll")->AddComponent<Storage::ResetAll>();

    EXPECT_EQ(run.playerInfo.heartsCount, 5);
    EXPECT_EQ(run.playerInfo.timeCount, 1);
    EXPECT_EQ(run.playerInfo.winCount, 0);
    EXPECT_FALSE(run.playerInfo.extraLifeOffered);
    // After a reset the lists are present but empty, unlike at process start, where they are
    // absent. ASSERT guards the dereferences below.
    ASSERT_TRUE(run.temporaryStorage.creationInfos && run.temporaryStorage.unitShop && run.temporaryStorage.boosterShop);
    EXPECT_TRUE(run.temporaryStorage.creationInfos->empty());
    EXPECT_TRUE(run.temporaryStorage.unitShop->empty());
    EXPECT_TRUE(run.temporaryStorage.boosterShop->empty());
    EXPECT_EQ(run.maxTier, 1);
    EXPECT_TRUE(run.shopsModifiers.empty());
    // The first shop turn of the new run sees the last battle of the old one.
    EXPECT_TRUE(run.playerInfo.lostBattle);
    // Coins stay at 7 instead of going back to 0.
    EXPECT_EQ(run.coinCount, 7);
    EXPECT_EQ(run.coachLessons, 5u);
    EXPECT_EQ(run.random.GetState(), stream);
}

TEST(ShopOfferSnapshotTest, KeepsTheThreeFactsOfAnOffer) {
    // No template is given, yet the offer made from this record must not count as empty.
    auto info = MakeCreationInfo();
    const auto unitOffer = ShopOfferSnapshot::ForUnit(info, true);
    EXPECT_EQ(unitOffer.creationInfo, info);
    EXPECT_TRUE(unitOffer.isFrozen);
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
    const UnitCreationInfo full(&mage, nullptr, true, 4);
    ASSERT_TRUE(full.unitModifiers.has_value());
    EXPECT_TRUE(full.unitModifiers->empty());
    EXPECT_TRUE(full.belongsToPlayer);
    EXPECT_EQ(full.totalExp, 4);

    // Damage comes first, then health, each printed with its sign: 1 and -2 become +1/-2.
    const UnitCreationInfo modified(&mage, nullptr, false, 0, std::vector{UnitModifier(1, -2, true)});
    EXPECT_EQ(modified.ToString(),
              "UnitCreationInfo(unitTemplate: Mage, boosterTemplate: none, totalExp: 0, belongsToPlayer: false, "
              "unitModifiers: [+1/-2 perma])");
}

TEST(UnitCreationInfoTest, DroppingOneBattleModifiersKeepsPermanentOnesInOrder) {
    // The third argument marks a modifier as permanent. Here the second and fourth stay, so damage
    // sums to 2 + 3 = 5 and health to 0 + 3 = 3.
    UnitCreationInfo info(nullptr, nullptr, true, 0,
                          std::vector{UnitModifier(1, 1, false), UnitModifier(2, 0, true), UnitModifier(0, 5, false),
                                      UnitModifier(3, 3, true)});
    info.RemoveOneBattleModifiers();
    EXPECT_EQ(*info.unitModifiers, (std::vector{UnitModifier(2, 0, true), UnitModifier(3, 3, true)}));
    EXPECT_EQ(info.ModifiersDamage(), 5);
    EXPECT_EQ(info.ModifiersHealth(), 3);

    // A record without a list must stay without one when modifiers are dropped; adding the first
    // modifier then creates the list.
    UnitCreationInfo enemy;
    enemy.RemoveOneBattleModifiers();
    EXPECT_FALSE(enemy.unitModifiers.has_value());
    enemy.AddModifier(UnitModifier(1, 1, false));
    EXPECT_EQ(enemy.unitModifiers->size(), 1u);
}

}  // namespace
