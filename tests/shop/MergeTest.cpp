/*
 * Drags units and boosters between the cells of an open shop and checks the experience, level,
 * stats, boosters and coins that come of it. Each test fills the team or the offers first, then
 * drags, then reads the live unit and often its creationInfo too, which has to agree because units
 * are rebuilt from it. Coin checks count from the 10 coins an opened shop starts with.
 */
#include "model/RunState.h"
#include "shop/Freezable.h"
#include "tests/common/TestUnits.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

class MergeTest : public ShopTest {
protected:
    void SetUp() override { OpenShop(); }

    // Level 1 does nothing; levels 2 and 3 pay 1 and 2 coins when reached.
    UnitTemplate& Climber() {
        Skill second = MakeSkill(Skill::Type::GainGold, Skill::Trigger::LevelUp);
        second.goldValue = 1;
        second.duration = 0;
        Skill third = second;
        third.goldValue = 2;
        // Skills are listed by level from 1 up, so the empty Skill{} holds the place of level 1.
        return MakeTemplate("Climber", 3, 3, {Skill{}, second, third});
    }
};

TEST_F(MergeTest, AMergeAddsBothExperiencesPlusThreeAndAPermanentPlusOneMovingEveryModifierOver) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    BoosterTemplate& mine = MakeBooster("Mine");
    BoosterTemplate& theirs = MakeBooster("Theirs");
    // The first unit is the one dragged and absorbed, so "mine" is the booster that gets lost. The
    // receiver's modifier adds 2 damage for one battle: 4 + 2 = 6.
    SetTeam({Info(knight, 2, &mine), Info(knight, 4, &theirs, {UnitModifier(2, 0, false)})});
    MenuUnit* receiver = TeamUnit(1);
    ASSERT_EQ(receiver->Damage(), 6);

    Drag(*Team().Cell(0), *Team().Cell(1));

    EXPECT_EQ(receiver->TotalExp(), 2 + 4 + 3);
    EXPECT_EQ(receiver->lvl, 1);
    // Damage is 4 + 2 + 1 = 7 and health 5 + 1 = 6. The total of 9 experience is still level 1.
    EXPECT_EQ(receiver->Damage(), 7);
    EXPECT_EQ(receiver->Health(), 6);
    EXPECT_EQ(receiver->maxHealth, 6) << "a heal above the maximum raises it";
    EXPECT_EQ(receiver->GetBoosterTemplate(), &theirs) << "the receiver keeps its own booster";
    EXPECT_EQ(receiver->creationInfo->boosterTemplate, &theirs);
    EXPECT_EQ(*receiver->creationInfo->unitModifiers,
              (std::vector<UnitModifier>{UnitModifier(2, 0, false), UnitModifier(1, 1, true)}));

    // Into the battle and back: the one-battle +2 is gone, the merge's +1/+1 stays.
    GoToBattleAndBack();
    // Only the permanent modifier is left: damage 4 + 1 = 5, health 5 + 1 = 6. The unit is fetched
    // again because the shop was built anew.
    MenuUnit* back = TeamUnit(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Damage(), 5);
    EXPECT_EQ(back->Health(), 6);
    EXPECT_EQ(back->TotalExp(), 9);
}

TEST_F(MergeTest, AReceiverWithoutABoosterTakesTheAbsorbedUnitsOne) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    BoosterTemplate& theirs = MakeBooster("Theirs");
    SetTeam({Info(knight, 0, &theirs), Info(knight)});
    Drag(*Team().Cell(0), *Team().Cell(1));
    EXPECT_EQ(TeamUnit(1)->GetBoosterTemplate(), &theirs);
    EXPECT_EQ(TeamUnit(1)->creationInfo->boosterTemplate, &theirs);
}

TEST_F(MergeTest, TheEffectShowsForOneSecondAndALaterMergeReplacesIt) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    // The experience is chosen so that the first merge stays within level 1 and the second crosses
    // into level 2, which shows a different effect each time.
    SetTeam({Info(knight), Info(knight, 5), Info(knight)});
    MenuUnit* receiver = TeamUnit(1);

    Drag(*Team().Cell(0), *Team().Cell(1));  // 0 + 5 + 3 = 8: still level 1
    EXPECT_TRUE(receiver->mergeAffect->activeSelf());
    EXPECT_FALSE(receiver->levelUpAffect->activeSelf());

    Drag(*Team().Cell(2), *Team().Cell(1));  // 8 + 0 + 3 = 11: level 2
    EXPECT_EQ(receiver->lvl, 2);
    EXPECT_TRUE(receiver->levelUpAffect->activeSelf());
    EXPECT_FALSE(receiver->mergeAffect->activeSelf()) << "the stopped effect does not stay on";

    RunFor(1.0);
    EXPECT_FALSE(receiver->levelUpAffect->activeSelf());
    EXPECT_FALSE(receiver->mergeAffect->activeSelf());

    EXPECT_FALSE(test::FloatingTexts(world.engine()).empty()) << "the merge's +1 health shows";
    RunFor(3.0);
    EXPECT_TRUE(test::FloatingTexts(world.engine()).empty()) << "floating numbers do not pile up in the shop";
}

TEST_F(MergeTest, EveryLevelReachedCastsItsLevelUpSkillOnMergesAndOnEveryRebuild) {
    UnitTemplate& climber = Climber();
    SetTeam({Info(climber, 8), Info(climber)});
    // 8 + 0 + 3 = 11 reaches level 2, whose skill pays 1 coin: 10 + 1 = 11.
    Drag(*Team().Cell(1), *Team().Cell(0));
    EXPECT_EQ(TeamUnit(0)->lvl, 2);
    EXPECT_EQ(Storage::Run().coinCount, 11);

    // A restored unit climbs from level 1 again, and every step whose skill reacts casts again.
    Storage::Run().temporaryStorage.creationInfos = std::vector{Info(climber, 31)};
    Storage::Run().temporaryStorage.unitShop.reset();
    OpenShop();
    // 31 experience passes levels 2 and 3 in one climb, so both skills pay. The coin from the
    // merge above is not in the sum, as the purse starts from 10 again.
    EXPECT_EQ(TeamUnit(0)->lvl, 3);
    EXPECT_EQ(Storage::Run().coinCount, 10 + 1 + 2);
}

TEST_F(MergeTest, BuyingAFrozenOfferUnfreezesItAndSellingReturnsOneCoin) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    SetUnitOffers({&knight}, {true});
    MenuUnit* offer = OfferUnit(0);
    ASSERT_TRUE(offer->IsFrozen());
    // The bought unit is the offer object itself, moved to the team, so the same pointer shows
    // that the freeze has ended. The price is 3: 10 - 3 = 7.
    Drag(*UnitShop().Cell(0), *Team().Cell(0));
    EXPECT_FALSE(offer->IsFrozen());
    EXPECT_FALSE(offer->freezable->frozenAura->activeSelf());
    EXPECT_EQ(Storage::Run().coinCount, 7);

    Drag(*Team().Cell(0), Bin());
    EXPECT_EQ(Storage::Run().coinCount, 8);
}

TEST_F(MergeTest, ASecondBoosterReplacesTheFirst) {
    UnitTemplate& knight = MakeTemplate("Knight", 5, 4);
    BoosterTemplate& first = MakeBooster("First");
    BoosterTemplate& second = MakeBooster("Second");
    SetTeam({Info(knight)});
    SetBoosterOffers({&first, &second});
    Drag(*BoosterShop().Cell(0), *Team().Cell(0));
    Drag(*BoosterShop().Cell(1), *Team().Cell(0));
    EXPECT_EQ(TeamUnit(0)->GetBoosterTemplate(), &second);
    EXPECT_EQ(TeamUnit(0)->creationInfo->boosterTemplate, &second);
    // The replaced booster is not paid back: 10 - 3 - 3 = 4.
    EXPECT_EQ(Storage::Run().coinCount, 4);
}

}  // namespace
}  // namespace shoptest
