/*
 * Exercises unit and booster skills inside the shop: which units a cast reaches, what it changes
 * at once, what it records for later and when the next cast in line may run. Tests build skills
 * and templates, put them into the team or the shop rows, then start a cast directly or set one
 * off by dragging. Effects show up in the live units, in the modifiers on their creation info and
 * in the shared run state. Casts take game time, so many checks first run the world just past a
 * skill's duration; checking earlier would see a later cast still waiting.
 */
#include <cmath>

#include "model/RunState.h"
#include "platform/ui/Animator.h"
#include "shop/Freezable.h"
#include "game/ResetAll.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using Storage::ShopOfferSnapshot;
using Target = Skill::Target;
using Trigger = Skill::Trigger;
using Type = Skill::Type;
using Side = Skill::Side;

class ShopCastTest : public ShopTest {
protected:
    void SetUp() override { OpenShop(); }

    // Runs a unit's cast for `trigger` on the controller, as the shop's own flows do.
    void CastNow(MenuUnit& unit, Trigger trigger) { Master().StartRoutine(unit.Cast(trigger)); }

    // The defaults differ on purpose for the sums below: a plain unit is 2/2 and a caster 3/3, so
    // an expected value such as 2 + 1 or 3 + 1 tells which of them was hit.
    UnitTemplate& Plain(int health = 2, int damage = 2) { return MakeTemplate("Plain", health, damage); }
    UnitTemplate& With(Skill skill, int health = 3, int damage = 3) { return MakeTemplate("Caster", health, damage, {skill}); }
};

// The caster counts among its own allies under Target::All, so it goes from 3 to 4 health while
// the plain units, the bought one included, go from 2 to 3.
TEST_F(ShopCastTest, AFriendBoughtBuffReachesTheTeamNowAndTheBattleOnceUnlessPermanent) {
    Skill cheer = MakeSkill(Type::Affect, Trigger::FriendBought, Side::Ally, Target::All, 1, 1);
    cheer.duration = 0.5f;
    UnitTemplate& plain = Plain();
    SetTeam({Info(With(cheer)), Info(plain)});
    SetUnitOffers({&plain});

    Drag(*UnitShop().Cell(0), *Team().Cell(2));
    Frames(1);
    EXPECT_EQ(TeamUnit(0)->Health(), 4);
    EXPECT_EQ(TeamUnit(1)->Health(), 3);
    EXPECT_EQ(TeamUnit(1)->Damage(), 3);
    EXPECT_EQ(TeamUnit(2)->Health(), 3) << "it stands in the team when its friends cast";
    // UnitModifier takes damage first and health second; the last argument says whether it is
    // permanent. Here it is false, so the buff must reach the battle through the stored creation
    // infos and be dropped when the shop opens again.
    EXPECT_EQ(*TeamUnit(1)->creationInfo->unitModifiers, std::vector{UnitModifier(1, 1, false)});

    Master().ToBattleScene();
    ASSERT_TRUE(world.backend().RunUntil([&] { return battleLoads == 1; }, 600));
    ASSERT_TRUE(Storage::Run().temporaryStorage.creationInfos);
    EXPECT_EQ((*Storage::Run().temporaryStorage.creationInfos)[1]->ModifiersHealth(), 1) << "the battle sees the buff";

    OpenShop();
    EXPECT_EQ(TeamUnit(1)->Health(), 2) << "a one-battle buff is gone after the battle";
    EXPECT_EQ(TeamUnit(1)->Damage(), 2);
}

// From the shop, the enemy side is the row of unit offers, so the caster's own team stays
// untouched. The first offer is frozen and the second is not, and the buff must hit both: 2 + 2 =
// 4.
TEST_F(ShopCastTest, AnEnemySideBuffTouchesTheOffersAndTheNextRollDropsIt) {
    Skill buff = MakeSkill(Type::Affect, Trigger::StartTurn, Side::Enemy, Target::All, 0, 2);
    UnitTemplate& plain = Plain();
    SetTeam({Info(With(buff))});
    SetUnitOffers({&plain, &plain}, {true, false});
    CastNow(*TeamUnit(0), Trigger::StartTurn);
    EXPECT_EQ(OfferUnit(0)->Damage(), 4);
    EXPECT_EQ(OfferUnit(1)->Damage(), 4);
    EXPECT_EQ(TeamUnit(0)->Damage(), 3);

    Master().Roll();
    Frames(1);
    EXPECT_EQ(OfferUnit(0)->creationInfo->unitTemplate, &plain) << "frozen: same template, still frozen";
    EXPECT_TRUE(OfferUnit(0)->IsFrozen());
    // Freezing keeps the template and the frozen state but not the buff: the roll builds a new
    // unit, which starts from the template's 2 damage. Pointers to offers taken before a roll must
    // not be used after it.
    EXPECT_EQ(OfferUnit(0)->Damage(), 2) << "rebuilt from scratch";
}

// A shopFuture cast does two things: it buffs its present target, here just the first offer, and
// it stores a modifier in the run state that later draws add to their offers. The second offer
// shows the difference, staying at 2 until the roll.
TEST_F(ShopCastTest, AShopFutureBuffReachesEveryLaterOfferOfTheRunButNotTheNextRun) {
    Skill future = MakeSkill(Type::Affect, Trigger::StartTurn, Side::Enemy, Target::First, 1, 1);
    future.shopFuture = true;
    future.isPerma = true;
    SetTeam({Info(With(future))});
    SetUnitOffers({&Plain(), &Plain()});
    CastNow(*TeamUnit(0), Trigger::StartTurn);
    EXPECT_EQ(OfferUnit(0)->Damage(), 3);
    EXPECT_EQ(OfferUnit(1)->Damage(), 2) << "an offer drawn before keeps its stats until redrawn";
    EXPECT_EQ(Storage::Run().shopsModifiers, std::vector{UnitModifier(1, 1, true)});

    Master().Roll();
    Frames(1);
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) {
        MenuUnit* offer = OfferUnit(i);
        // Rolled templates are not known in advance, so the expected value is taken from each
        // offer's own template plus the stored 1. The loop reads each cell's unit without a null
        // check and so relies on a roll filling the whole row.
        EXPECT_EQ(offer->Damage(), offer->creationInfo->unitTemplate->damage + 1);
        EXPECT_EQ(offer->Health(), offer->creationInfo->unitTemplate->health + 1);
    }

    // The next turn of the run still has it (the first offer gets the turn-start buff on top).
    GoToBattleAndBack();
    // The second offer is checked because the skill targets the first one, which the new turn's
    // own cast raises once more.
    EXPECT_EQ(OfferUnit(1)->Damage(), OfferUnit(1)->creationInfo->unitTemplate->damage + 1);

    // A new run from the main menu in the same process does not.
    world.engine().CreateObject("ResetAll")->AddComponent<Storage::ResetAll>();
    // The reset has to come before the shop opens, since offers pick up the stored modifiers when
    // they are drawn.
    OpenShop();
    for (std::size_t i = 0; i < UnitShop().CellCount(); ++i) {
        MenuUnit* offer = OfferUnit(i);
        EXPECT_EQ(offer->Damage(), offer->creationInfo->unitTemplate->damage);
        EXPECT_EQ(offer->Health(), offer->creationInfo->unitTemplate->health);
    }
}

// One row of the effect table: the skill's health change, damage change and factor, the stats of
// both units before the cast, the target's stats after it, and the modifier that must be left on
// the target's creation info.
struct EffectCase {
    const char* name;
    Type type;
    float hc, dc, factor;
    int casterHealth, casterDamage;
    int targetHealth, targetDamage;
    int expectedHealth, expectedDamage;
    UnitModifier recorded;
};

// The live change and the record are computed differently. The live change may scale with stats: a
// 0.5 damage change on 5 damage gives 2.5, cut to 2, so 5 becomes 7. The record holds the skill's
// own numbers cut to ints, so that same 0.5 is stored as 0. The factor goes the other way: with
// changes of 1 and factor 2 the target gains 1 while the record says 2. Cutting is towards zero,
// so -2.7 takes 2 health, not 3.
TEST_F(ShopCastTest, EachTypeChangesTheTargetNowAndRecordsTheSkillModifier) {
    const EffectCase cases[] = {
        {"Affect truncates a loss", Type::Affect, -2.7f, 0, 1, 3, 3, 5, 5, 3, 5, UnitModifier(0, -2, false)},
        {"Affect truncates a gain", Type::Affect, 2.7f, 0, 1, 3, 3, 5, 5, 7, 5, UnitModifier(0, 2, false)},
        {"Affect scales the record, not the change", Type::Affect, 1, 1, 2, 3, 3, 5, 5, 6, 6, UnitModifier(2, 2, false)},
        {"MultiplyAffect by the target's own stats", Type::MultiplyAffect, 0, 0.5f, 1, 3, 3, 5, 5, 5, 7, UnitModifier(0, 0, false)},
        {"MultiplyAffect halves health", Type::MultiplyAffect, -0.5f, 0, 1, 3, 3, 5, 5, 3, 5, UnitModifier(0, 0, false)},
        // 0.7 is 0.699999988 as a 32-bit float: times 10 it is 7 in float, as in battle, but 6.99999988 in double.
        {"MultiplyAffect scales in 32-bit floats", Type::MultiplyAffect, 0.7f, 0.7f, 1, 3, 3, 10, 10, 17, 17, UnitModifier(0, 0, false)},
        {"MultiplySelfAffect scales in 32-bit floats", Type::MultiplySelfAffect, 0, 0.7f, 1, 3, 10, 5, 5, 5, 12, UnitModifier(0, 0, false)},
        {"MultiplySelfAffect loss scales with the caster's damage", Type::MultiplySelfAffect, -1, 0, 1, 9, 2, 5, 5, 3, 5,
         UnitModifier(0, -1, false)},
        {"MultiplySelfAffect gain scales with the caster's health", Type::MultiplySelfAffect, 1, 1, 1, 4, 2, 5, 5, 9, 7,
         UnitModifier(1, 1, false)},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Skill skill = MakeSkill(c.type, Trigger::StartTurn, Side::Ally, Target::First, c.hc, c.dc);
        skill.factor = c.factor;
        // The target stands in the first cell and the caster in the second, so Target::First picks
        // the target and not the caster. The caster pointer is fetched after this call because the
        // team's units are replaced for every row.
        SetTeam({Info(Plain(c.targetHealth, c.targetDamage)), Info(With(skill, c.casterHealth, c.casterDamage))});
        MenuUnit* caster = TeamUnit(1);
        CastNow(*caster, Trigger::StartTurn);
        EXPECT_EQ(TeamUnit(0)->Health(), c.expectedHealth);
        EXPECT_EQ(TeamUnit(0)->Damage(), c.expectedDamage);
        EXPECT_EQ(*TeamUnit(0)->creationInfo->unitModifiers, std::vector{c.recorded});
        EXPECT_EQ(caster->animator->LastTrigger(), "Cast");
    }
}

// The booster gives +1 health and +2 damage, so 3/3 becomes 4/5 at once. MultiplyEat then adds the
// booster's change factor - 1 = 2 more times, +2 and +4, which ends at 6/9. It waits for the
// meal's 0.5 seconds, hence the run of 0.55.
TEST_F(ShopCastTest, EatingRunsTheBoostersSkillThenTheUnitsAndMultiplyEatRepeatsTheBooster) {
    Skill meal = MakeSkill(Type::Affect, Trigger::Eat, Side::Ally, Target::Self, 1, 2);
    meal.duration = 0.5f;
    BoosterTemplate& food = MakeBooster("Food", meal);
    Skill glutton = MakeSkill(Type::MultiplyEat, Trigger::Eat, Side::Ally, Target::Self);
    glutton.factor = 3;
    SetTeam({Info(With(glutton, 3, 3))});
    SetBoosterOffers({&food});

    Drag(*BoosterShop().Cell(0), *Team().Cell(0));
    MenuUnit* eater = TeamUnit(0);
    EXPECT_EQ(eater->Health(), 4) << "the booster's own skill first";
    EXPECT_EQ(eater->Damage(), 5);
    RunFor(0.55);
    EXPECT_EQ(eater->Health(), 4 + 2) << "then twice its change again (factor 3 - 1)";
    EXPECT_EQ(eater->Damage(), 5 + 4);
}

// MultiplyEat has nothing to repeat when its caster carries no booster. The cast must then end
// quietly: no modifier, no change in damage, no animation trigger and no exception in the log.
TEST_F(ShopCastTest, MultiplyEatWithoutABoosterDoesNothing) {
    Skill glutton = MakeSkill(Type::MultiplyEat, Trigger::StartTurn, Side::Ally, Target::All);
    glutton.factor = 3;
    SetTeam({Info(With(glutton)), Info(Plain())});
    CastNow(*TeamUnit(0), Trigger::StartTurn);
    RunFor(1.1);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(TeamUnit(i)->creationInfo->unitModifiers->size(), 0u);
        EXPECT_EQ(TeamUnit(i)->Damage(), TeamUnit(i)->creationInfo->unitTemplate->damage);
    }
    EXPECT_TRUE(TeamUnit(0)->animator->History().empty());
    EXPECT_FALSE(world.log().Contains("exception"));
}

// A sale sets off three casts in a row, each waiting for the one before: the booster's Sell skill,
// the unit's own Sell skill, then the friends' FriendSold skills. The unit has already left its
// cell when the second one runs, so its damage of 4 has to stay readable for the cast.
TEST_F(ShopCastTest, ASoldUnitStillCastsItsOwnSellSkillAfterItsObjectIsGone) {
    Skill payout = MakeSkill(Type::GainGold, Trigger::Sell);
    payout.goldValue = 1;
    payout.duration = 1;
    BoosterTemplate& purse = MakeBooster("Purse", payout);
    // Every friend gains the seller's damage; the seller itself is no longer a target.
    Skill farewell = MakeSkill(Type::MultiplySelfAffect, Trigger::Sell, Side::Ally, Target::All, 0, 1);
    Skill self = MakeSkill(Type::Experience, Trigger::FriendSold, Side::Ally, Target::Self);
    self.expValue = 5;
    SetTeam({Info(With(farewell, 3, 4), 0, &purse), Info(Plain()), Info(With(self))});

    Drag(*Team().Cell(0), Bin());
    // Ten to start with, 1 for the sale and 1 from the booster's skill, which does not wait for
    // its one-second duration before paying.
    EXPECT_EQ(Storage::Run().coinCount, 10 + 1 + 1) << "the sale and the booster's payout, at once";
    EXPECT_EQ(TeamUnit(0), nullptr);
    EXPECT_EQ(TeamUnit(1)->Damage(), 2) << "the unit's own skill waits for the booster's";

    RunFor(1.05);
    EXPECT_EQ(TeamUnit(1)->Damage(), 2 + 4) << "with the seller's damage as it was";
    EXPECT_EQ(TeamUnit(2)->Damage(), 3 + 4);
    RunFor(1.05);
    EXPECT_EQ(TeamUnit(2)->TotalExp(), 5) << "then the friends' FriendSold casts";
    EXPECT_EQ(Count("Unit_Sell"), 1);
}

// Gold goes to the purse and experience to the caster, so Target::None is valid for both types.
// The units must still get their effects: 10 + 1 + 2 coins, and 3 experience for the friend.
TEST_F(ShopCastTest, SkillsThatNeedNoTargetPickNoneAndLogNoError) {
    // As content writes them: no target at all.
    Skill payout = MakeSkill(Type::GainGold, Trigger::Sell, Side::Ally, Target::None);
    payout.goldValue = 2;
    Skill study = MakeSkill(Type::Experience, Trigger::FriendSold, Side::Ally, Target::None);
    study.expValue = 3;
    SetTeam({Info(With(payout)), Info(With(study))});
    // Entries logged while the shop opened and the team was set are dropped, so the level check at
    // the end covers the sale and its casts alone.
    world.log().entries.clear();

    Drag(*Team().Cell(0), Bin());
    RunFor(2.1);
    EXPECT_EQ(Storage::Run().coinCount, 10 + 1 + 2);
    EXPECT_EQ(TeamUnit(1)->TotalExp(), 3);
    for (const auto& entry : world.log().entries) EXPECT_EQ(entry.level, platform::LogLevel::Message) << entry.text;
}

// A unit is not its own friend in a trade. The sale brings 1 coin and not 1 + 5, giving 11; the
// purchase then costs 3 and again adds no 5, giving 8.
TEST_F(ShopCastTest, TradedUnitsNeverCastTheirOwnFriendTriggers) {
    Skill onFriendSold = MakeSkill(Type::GainGold, Trigger::FriendSold);
    onFriendSold.goldValue = 5;
    Skill onFriendBought = MakeSkill(Type::GainGold, Trigger::FriendBought);
    onFriendBought.goldValue = 5;
    UnitTemplate& buyer = MakeTemplate("Buyer", 3, 3, {onFriendBought});
    SetTeam({Info(MakeTemplate("Seller", 3, 3, {onFriendSold}))});
    SetUnitOffers({&buyer});

    Drag(*Team().Cell(0), Bin());
    EXPECT_EQ(Storage::Run().coinCount, 11);
    Drag(*UnitShop().Cell(0), *Team().Cell(1));
    RunFor(1.1);
    EXPECT_EQ(Storage::Run().coinCount, 8);
}

// Target::All is resolved while the bought unit is still outside the team: the plain unit goes
// from 2 to 3 damage and the buyer stays at 3. Target::Self does not depend on the team, so the
// second buyer goes from 3 to 4.
TEST_F(ShopCastTest, ABuySkillPicksItsTargetsBeforeTheBoughtUnitJoinsTheTeam) {
    Skill allies = MakeSkill(Type::Affect, Trigger::Buy, Side::Ally, Target::All, 0, 1);
    Skill self = MakeSkill(Type::Affect, Trigger::Buy, Side::Ally, Target::Self, 0, 1);
    SetTeam({Info(Plain())});
    SetUnitOffers({&With(allies), &With(self)});

    Drag(*UnitShop().Cell(0), *Team().Cell(1));
    EXPECT_EQ(TeamUnit(0)->Damage(), 3);
    EXPECT_EQ(TeamUnit(1)->Damage(), 3) << "not among its own allies";
    Drag(*UnitShop().Cell(1), *Team().Cell(2));
    EXPECT_EQ(TeamUnit(2)->Damage(), 4) << "a Self target still hits it";
}

// Two cheering friends give +1 each to everyone, so the bought unit ends at 2 + 2 and a friend at
// 3 + 2. The bought unit must be in the team before the first friend casts, whether or not its own
// Buy skill runs ahead of them.
TEST_F(ShopCastTest, ABoughtUnitTakesEveryFriendsFriendBoughtEffectWithOrWithoutABuySkill) {
    Skill cheer = MakeSkill(Type::Affect, Trigger::FriendBought, Side::Ally, Target::All, 0, 1);
    cheer.duration = 0.5f;
    Skill ownBuy = MakeSkill(Type::GainGold, Trigger::Buy);
    ownBuy.duration = 0.5f;
    for (const bool buySkill : {false, true}) {
        SCOPED_TRACE(buySkill ? "with a Buy skill" : "without a Buy skill");
        UnitTemplate& bought = buySkill ? With(ownBuy, 2, 2) : Plain();
        // Friends before and after the cell it lands in.
        SetTeam({Info(With(cheer)), nullptr, Info(With(cheer))});
        SetUnitOffers({&bought});
        Drag(*UnitShop().Cell(0), *Team().Cell(1));
        // With the Buy skill there are three casts of 0.5 seconds in a row, 1.5 in total, so 1.6
        // covers the longer case.
        RunFor(1.6);
        ASSERT_NE(TeamUnit(1), nullptr);
        EXPECT_EQ(TeamUnit(1)->Damage(), 2 + 2);
        EXPECT_EQ(TeamUnit(0)->Damage(), 3 + 2);
    }
}

// necessaryGold is a threshold and not a price: with 4 coins the cast is refused and the notice
// appears, with 5 it acts and the balance becomes 5 + 2 = 7. The lostBattle skill depends on the
// player's last result instead, so 7 stays 7 until the flag is set and then becomes 14.
TEST_F(ShopCastTest, GoldAndLostBattleRequirementsGateTheCast) {
    Skill rich = MakeSkill(Type::GainGold, Trigger::StartTurn);
    rich.goldValue = 2;
    rich.necessaryGold = 5;
    Skill sore = MakeSkill(Type::GainGold, Trigger::StartTurn);
    sore.goldValue = 7;
    sore.lostBattle = true;
    SetTeam({Info(With(rich)), Info(With(sore))});

    Storage::Run().coinCount = 4;
    CastNow(*TeamUnit(0), Trigger::StartTurn);
    EXPECT_EQ(Storage::Run().coinCount, 4);
    EXPECT_TRUE(NoticeShown());
    Storage::Run().coinCount = 5;
    CastNow(*TeamUnit(0), Trigger::StartTurn);
    EXPECT_EQ(Storage::Run().coinCount, 7) << "acts and spends nothing";

    Storage::Run().playerInfo.lostBattle = false;
    CastNow(*TeamUnit(1), Trigger::StartTurn);
    EXPECT_EQ(Storage::Run().coinCount, 7);
    Storage::Run().playerInfo.lostBattle = true;
    CastNow(*TeamUnit(1), Trigger::StartTurn);
    EXPECT_EQ(Storage::Run().coinCount, 14);
}

// The carrier's own skill has the Sell trigger, so its gain can come from its booster alone.
// Unlike buying and selling, eating does let the unit concerned fire its own friend trigger, which
// is why the eater also goes from 3 to 4.
TEST_F(ShopCastTest, ABoostersFriendEatSkillFiresForItsCarrierAndAnEaterFiresItsOwn) {
    Skill cheer = MakeSkill(Type::Affect, Trigger::FriendEat, Side::Ally, Target::Self, 0, 1);
    cheer.duration = 0.2f;
    BoosterTemplate& charm = MakeBooster("Charm", cheer);
    BoosterTemplate& snack = MakeBooster("Snack");
    Skill other = MakeSkill(Type::GainGold, Trigger::Sell);
    SetTeam({Info(With(other, 3, 3), 0, &charm), Info(With(cheer, 3, 3))});
    SetBoosterOffers({&snack});

    Drag(*BoosterShop().Cell(0), *Team().Cell(1));
    RunFor(0.5);
    EXPECT_EQ(TeamUnit(0)->Damage(), 4) << "the carrier casts its booster's skill";
    EXPECT_EQ(TeamUnit(1)->Damage(), 4) << "the eater takes part";
}

// The saved offers are written to the run state before the shop opens, because opening restores
// the rows from there. The first unit's skill does nothing but take up time, which holds back the
// reset long enough to take hold of the boosters it will replace.
TEST_F(ShopCastTest, AResetOnTurnStartRedrawsTheBoosterRowForFreeKeepingFrozenOnes) {
    Skill wait = MakeSkill(Type::None, Trigger::StartTurn);
    Skill reset = MakeSkill(Type::ResetBoostersShop, Trigger::StartTurn);
    Storage::Run().temporaryStorage.creationInfos = std::vector{Info(With(wait)), Info(With(reset))};
    Storage::Run().temporaryStorage.unitShop = std::vector<ShopOfferSnapshot>{};
    Storage::Run().temporaryStorage.boosterShop =
        std::vector{ShopOfferSnapshot::ForBooster(&world.BoosterById("Wings"), true), ShopOfferSnapshot::Empty()};
    OpenShop();
    ASSERT_EQ(OfferBooster(0)->boosterTemplate, &world.BoosterById("Wings"));
    const platform::Ref<Booster> drawn(OfferBooster(1));
    const platform::Ref<Booster> frozen(OfferBooster(0));

    RunFor(1.1);
    // A Ref turns false once its object is destroyed. The frozen booster is destroyed too: what
    // survives the redraw is its template and frozen state, on a new object.
    EXPECT_FALSE(drawn) << "redrawn";
    EXPECT_FALSE(frozen) << "rebuilt";
    EXPECT_EQ(OfferBooster(0)->boosterTemplate, &world.BoosterById("Wings"));
    EXPECT_TRUE(OfferBooster(0)->IsFrozen());
    EXPECT_NE(OfferBooster(1), nullptr);
    EXPECT_EQ(Storage::Run().coinCount, 10);
}

}  // namespace
}  // namespace shoptest
