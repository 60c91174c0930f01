/*
 * Copies the shop into a plain view, asks the planner for one move and turns the answer back into
 * a drag or a roll. Each call reads the shop afresh, so a plan never outlives the move it was made
 * for. A snapshot kept from one call to the next shows whether the previous move had any effect.
 */
#include "app/bots/SmartBot.h"

#include "app/bots/ShopReading.h"
#include "model/RunState.h"

namespace headless {

namespace {

// The smart bot's loops (sell, buy, merge, arrange) take more moves in a turn.
constexpr int MaxSmartShopActions = 40;

// An empty cell becomes a default view, whose null unit is what the planner tests for.
UnitView ViewOf(const MenuUnit* unit) {
    if (!unit) return {};
    return {unit->creationInfo->unitTemplate, unit->Health(), unit->Damage(), unit->lvl, unit->TotalExp(),
            unit->expFactor, unit->GetBoosterTemplate(), unit->IsFrozen()};
}

}  // namespace

int SmartBot::MaxShopActions() const { return MaxSmartShopActions; }

SmartBot::Signature SmartBot::SignatureOf(const ShopView& view) {
    Signature signature{view.coins, {}, view.boosters};
    for (const auto* row : {&view.team, &view.offers})
        for (const UnitView& unit : *row)
            signature.units.push_back({unit.unit, unit.health, unit.damage, unit.totalExp, unit.booster, unit.frozen});
    return signature;
}

bool SmartBot::ShopMove(MasterMenu& master) {
    const auto team = Cells(*master.playerCollection);
    const auto offers = Cells(*master.unitShopCollection);
    const auto boosters = BoosterCells(*master.boosterShopCollection);
    ShopView view;
    view.coins = Storage::Run().coinCount;
    view.turn = Storage::Run().playerInfo.timeCount;
    view.rolls = rolls;
    // Each view row gets one entry per cell, in order, so the indices in the planner's action also
    // fit the local lists here.
    for (const Cell& cell : team) view.team.push_back(ViewOf(cell.unit));
    for (const Cell& cell : offers) view.offers.push_back(ViewOf(cell.unit));
    for (const Booster* booster : boosters)
        view.boosters.push_back({booster ? booster->boosterTemplate : nullptr, booster && booster->IsFrozen()});

    // The last move must have changed the shop; one that did not was refused by the game.
    Signature now = SignatureOf(view);
    // A swap costs no coins but still differs, because units are compared in cell order: A, B
    // becomes B, A.
    if (pendingSignature && now == *pendingSignature) {
        ++refused;
        ++changes;
    }
    // Cleared before planning, so a Battle answer leaves no snapshot behind.
    pendingSignature.reset();

    const ShopAction action = PlanSmart(view);
    // The at() call throws on an index left at -1, which the cast turns into a huge one.
    const auto cell = [](const auto& cells, int index) { return cells.at(static_cast<std::size_t>(index)); };
    switch (action.kind) {
        case ShopAction::Kind::Battle: return false;
        case ShopAction::Kind::Roll:
            pendingSignature = std::move(now);
            return RollButton();
        case ShopAction::Kind::Buy: DragTo(*cell(offers, action.from).unit, *cell(team, action.to).slot); break;
        case ShopAction::Kind::Feed: DragTo(*cell(boosters, action.from), *cell(team, action.to).slot); break;
        case ShopAction::Kind::Move: DragTo(*cell(team, action.from).unit, *cell(team, action.to).slot); break;
        // A sell names no target cell, so the bin is found by its type.
        case ShopAction::Kind::Sell: DragTo(*cell(team, action.from).unit, *SlotOfType(Slot::Type::Bin)); break;
    }
    // Only input is queued so far: the shop is still as `now` saw it.
    pendingSignature = std::move(now);
    return true;
}

}  // namespace headless
