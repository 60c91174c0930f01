/*
 * Tests the Smart bot's shop planning, first on shops built by hand or at random, then in whole
 * runs. The planner tests fill a ShopView, ask PlanSmart for its next single action and compare
 * that with an expected move or pass it to Illegal, which restates the shop's rules apart from the
 * planner. Units and boosters point at templates looked up through TestWorld, so two units are of
 * one kind when their pointers match. The last test plays through a headless Session instead and
 * checks the refused moves and the events sent.
 */
#include "app/bots/SmartShop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/bots/HeadlessRun.h"
#include "platform/Random.h"
#include "tests/common/FrontendTest.h"

namespace {

using headless::BoosterView;
using headless::ShopAction;
using headless::ShopView;
using headless::UnitView;
using Kind = ShopAction::Kind;
using test::TestWorld;

// Builds a unit with its template's own health and damage. Level stays 1 whatever exp is, so a
// caller that wants the two to agree sets level itself, as the random shops do.
UnitView Unit(const char* id, int exp = 0, const char* booster = nullptr) {
    const UnitTemplate& unit = TestWorld::UnitById(id);
    UnitView view{&unit, unit.health, unit.damage, 1, exp, 10, nullptr, false};
    if (booster) view.booster = &TestWorld::BoosterById(booster);
    return view;
}

// Whether the shop takes the move at all, as a pointer could make it.
std::string Illegal(const ShopView& view, const ShopAction& action) {
    // The range check comes before the indexing, so an action with a negative or too large index
    // is reported as illegal rather than read out of bounds.
    const auto filled = [](const std::vector<UnitView>& row, int i) {
        return i >= 0 && i < static_cast<int>(row.size()) && row[static_cast<std::size_t>(i)].unit;
    };
    switch (action.kind) {
        case Kind::Battle: return "";
        case Kind::Roll: return view.coins >= 1 ? "" : "a roll without a coin";
        case Kind::Buy: {
            if (view.coins < 3) return "a buy without 3 coins";
            if (!filled(view.offers, action.from)) return "a buy of an empty offer";
            if (action.to < 0 || action.to >= static_cast<int>(view.team.size())) return "a buy onto no cell";
            // Both indexes are known to be in range here. An empty cell takes any offer, while a
            // filled one takes only its own kind, so a buy can be legal even with a full team.
            const UnitView& target = view.team[static_cast<std::size_t>(action.to)];
            return !target.unit || target.unit == view.offers[static_cast<std::size_t>(action.from)].unit
                       ? ""
                       : "a buy onto a unit of another kind";
        }
        case Kind::Feed:
            if (view.coins < 3) return "a booster without 3 coins";
            if (action.from < 0 || action.from >= static_cast<int>(view.boosters.size()) ||
                !view.boosters[static_cast<std::size_t>(action.from)].booster)
                return "an empty booster offer";
            // The cell only has to hold a unit; one that already carries a booster is accepted
            // too.
            return filled(view.team, action.to) ? "" : "a booster fed to an empty cell";
        case Kind::Move:
            if (!filled(view.team, action.from)) return "a move from an empty cell";
            // The target may be empty or hold any unit, since a move can shift, swap or merge.
            return action.to >= 0 && action.to < static_cast<int>(view.team.size()) && action.to != action.from
                       ? ""
                       : "a move onto its own or no cell";
        case Kind::Sell: return filled(view.team, action.from) ? "" : "a sale of an empty cell";
    }
    // Reached only by a kind that has no case above, so a new kind fails the tests until its rule
    // is added.
    return "an unknown move";
}

class SmartShopTest : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(SmartShopTest, EveryPlannedMoveIsOneTheShopTakes) {
    // Shops of every shape: empty and full rows, no coins to plenty, frozen offers, carried boosters.
    const std::vector<const char*> units{"Beekeeper", "Mage", "Squire", "Hermit", "Knight", "Dragon"};
    const std::vector<const char*> boosters{"Bomb", "Shield", "Sword", "Wings"};
    // The fixed seed gives the same 3000 shops each time, so the round in a failure message can be
    // reproduced. Adding, removing or reordering draws changes every shop after that point.
    platform::Random random(99);
    for (int round = 0; round < 3000; ++round) {
        ShopView view;
        // Range leaves out its upper bound, as the index draws below rely on, so coins run from 0
        // to 12.
        view.coins = random.Range(0, 13);
        view.turn = random.Range(1, 30);
        view.rolls = random.Range(0, 8);
        const auto unit = [&](bool offer) {
            // About one cell in three stays empty.
            if (random.Range(0, 3) == 0) return UnitView{};
            UnitView u = Unit(units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))],
                              random.Range(0, 40));
            // Experience runs from 0 to 39, which gives level 1 or 2: 19 stays at level 1, 20
            // makes level 2.
            u.level = 1 + u.totalExp / 20;
            // Only team units carry boosters and only offers can be frozen.
            if (!offer && random.Range(0, 2) == 0)
                u.booster = &TestWorld::BoosterById(boosters[static_cast<std::size_t>(random.Range(0, 4))]);
            u.frozen = offer && random.Range(0, 3) == 0;
            return u;
        };
        for (int i = 0; i < 5; ++i) view.team.push_back(unit(false));
        for (int i = 0; i < 3; ++i) view.offers.push_back(unit(true));
        for (int i = 0; i < 2; ++i)
            view.boosters.push_back(random.Range(0, 3) == 0
                                        ? BoosterView{}
                                        : BoosterView{&TestWorld::BoosterById(boosters[static_cast<std::size_t>(random.Range(0, 4))]),
                                                      random.Range(0, 3) == 0});
        // Only the first move of each shop is judged; it is not applied to the view.
        const ShopAction action = headless::PlanSmart(view);
        ASSERT_EQ(Illegal(view, action), "") << "round " << round << ": " << static_cast<int>(action.kind) << " "
                                             << action.from << " " << action.to << " with " << view.coins << " coins";
    }
}

TEST_F(SmartShopTest, ChoosesTheMovesASensiblePlayerMakes) {
    const UnitView none{};
    struct Case {
        const char* label;
        ShopView view;
        ShopAction expected;
    };
    // Each view lists coins, turn, rolls, team, offers and boosters. In the roll case 4 coins less
    // 1 for the roll leave 3, just the price of a unit. In the growing case the offered Mage goes
    // to empty cell 1, though cell 0 already holds a Mage.
    const std::vector<Case> cases{
        {"two of a kind in a full line merge, the fresher into the other",
         {10, 3, 0, {Unit("Mage", 4), Unit("Squire"), Unit("Mage", 9), Unit("Hermit"), Unit("Knight")}, {}, {}},
         {Kind::Move, 0, 2}},
        {"an empty team takes the best offer",
         {10, 1, 0, {none, none, none, none, none}, {Unit("Beekeeper"), Unit("Knight"), Unit("Squire")}, {}},
         {Kind::Buy, 1, 0}},
        {"an offer of a kind the team has merges into it",
         {10, 4, 0,
          {Unit("Mage"), Unit("Squire"), Unit("Beekeeper"), Unit("Hermit"), Unit("Knight")},
          {none, Unit("Knight"), none},
          {}},
         {Kind::Buy, 1, 4}},
        {"a line of fewer than three grows before it merges",
         {9, 1, 0, {Unit("Mage"), none, none, none, none}, {Unit("Mage"), none, none}, {}},
         {Kind::Buy, 0, 1}},
        {"nothing worth buying: a roll while one buy can follow",
         {4, 4, 0, {Unit("Knight"), Unit("Dragon"), Unit("Hermit"), Unit("Mage"), Unit("Squire")}, {}, {}},
         {Kind::Roll}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ShopAction action = headless::PlanSmart(c.view);
        EXPECT_EQ(static_cast<int>(action.kind), static_cast<int>(c.expected.kind));
        // The roll case names no cells, so its action must leave from and to at their defaults.
        EXPECT_EQ(action.from, c.expected.from);
        EXPECT_EQ(action.to, c.expected.to);
    }
}

// Content the loader takes can chain boosters without end and stats saturate at the 32-bit top: the
// valuations stay finite (and, under the sanitizer, free of overflow) and the plan stays legal.
TEST_F(SmartShopTest, ValuationsStayBoundedOnBoosterChainsAndSaturatedStats) {
    // A local copy, so the edits leave the shared Wings alone. The views below keep its address,
    // so it has to outlive them.
    BoosterTemplate chain = TestWorld::BoosterById("Wings");
    chain.skill = Skill{};
    chain.skill.type = Skill::Type::GiveBooster;
    chain.skill.trigger = Skill::Trigger::Faint;
    chain.skill.target = Skill::Target::Self;
    // Set after the copy, because it needs the address of this very object. Code that follows the
    // pointer from booster to booster never meets an end and has to stop by itself.
    chain.skill.booster = &chain;  // hands out itself
    constexpr int Top = std::numeric_limits<int>::max();
    UnitView saturated = Unit("Mage", Top);
    // One more point added to any of these as an int would overflow.
    saturated.health = saturated.damage = Top;
    UnitView carrier = Unit("Squire");
    carrier.booster = &chain;
    for (const UnitView& unit : {saturated, carrier}) EXPECT_TRUE(std::isfinite(headless::UnitWorth(unit, 5)));

    const UnitView none{};
    // The same Mage at top stats but without experience, so the planner has a merge of two
    // saturated units to weigh, next to a booster offer that chains.
    UnitView offer = saturated;
    offer.totalExp = 0;
    const ShopView view{10, 5, 0, {saturated, carrier, none, none, none}, {offer, Unit("Squire"), none}, {{&chain, false}}};
    const ShopAction action = headless::PlanSmart(view);
    EXPECT_EQ(Illegal(view, action), "");
}

TEST_F(SmartShopTest, TheLineStandsStrongestFirst) {
    // Nothing to buy: the bot only arranges, one swap at a time, the strongest unit to the front.
    ShopView view{0, 5, 0, {Unit("Mage"), Unit("Knight", 0, "Shield"), UnitView{}, Unit("Squire"), UnitView{}}, {}, {}};
    // The bound keeps a planner that swaps back and forth from looping forever; the Battle check
    // after the loop then fails.
    for (int step = 0; step < 5; ++step) {
        const ShopAction action = headless::PlanSmart(view);
        if (action.kind == Kind::Battle) break;
        // Without coins a sale would still be legal, so this also makes sure that the bot arranges
        // its units and sells none.
        ASSERT_EQ(static_cast<int>(action.kind), static_cast<int>(Kind::Move));
        // Plays the move as a plain swap, which is enough here because no two units are of one
        // kind, so nothing can merge.
        std::swap(view.team[static_cast<std::size_t>(action.from)], view.team[static_cast<std::size_t>(action.to)]);
    }
    EXPECT_EQ(view.team[0].unit, &TestWorld::UnitById("Knight"));
    EXPECT_EQ(static_cast<int>(headless::PlanSmart(view).kind), static_cast<int>(Kind::Battle));
}

// Uses the frontend fixture, since these tests play a full Session and read the events it sends.
class SmartRunTest : public test::FrontendTest {};

TEST_F(SmartRunTest, WholeRunsThroughThePointerWithNoMoveTheShopRefuses) {
    headless::RunOptions options;
    options.seed = 8;
    options.bot = headless::BotKind::Smart;
    options.maxTurns = 6;
    headless::Session session(options);
    // All three runs share one session, so whatever a finished run leaves behind is there when the
    // next one starts.
    for (int run = 0; run < 3; ++run) {
        headless::RunRecord record;
        ASSERT_TRUE(session.PlayRun(record, nullptr)) << session.Error();
        EXPECT_EQ(record.turns.back().hearts, 0);
    }
    EXPECT_EQ(session.RefusedMoves(), 0);
    // Every move went through the shop's own handlers: buys, rolls and the battle button sent their events.
    const auto events = Events();
    for (const char* expected : {"Unit_Buy", "Roll", "OnClick_StartBattle"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

}  // namespace
