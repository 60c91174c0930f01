/*
 * Gathers the moves open in the shop as a list of closures, then draws one index and runs at most
 * that one closure. Nothing is dragged while the list is built, so its entries all rest on the
 * same reading of coins and cells. A result of false means that this call made no move.
 */
#include "app/bots/RandomBot.h"

#include <functional>
#include <vector>

#include "app/bots/ShopReading.h"
#include "model/RunState.h"

namespace headless {

bool RandomBot::ShopMove(MasterMenu& master) {
    const int coins = Storage::Run().coinCount;
    const auto team = Cells(*master.playerCollection);
    const auto offers = Cells(*master.unitShopCollection);
    const auto boosters = Boosters(*master.boosterShopCollection);
    std::vector<std::function<void()>> moves;
    int members = 0;
    for (const Cell& member : team) members += member.unit ? 1 : 0;

    if (coins >= MenuUnit::UnitPrice) {
        for (const Cell& offer : offers) {
            if (!offer.unit) continue;
            // An offer gets one entry per cell that could take it, so one with three such cells
            // stands in the draw three times.
            for (const Cell& member : team)
                if (!member.unit || SameKind(*offer.unit, *member.unit))
                    moves.push_back([this, unit = offer.unit, slot = member.slot] { DragTo(*unit, *slot); });
        }
        for (Booster* booster : boosters)
            for (const Cell& member : team)
                if (member.unit) moves.push_back([this, booster, slot = member.slot] { DragTo(*booster, *slot); });
    }
    // The last unit is never listed for sale, and without a bin no unit is.
    if (members > 1)
        if (Slot* bin = Bin())
            for (const Cell& member : team)
                if (member.unit) moves.push_back([this, unit = member.unit, bin] { DragTo(*unit, *bin); });
    // Moves, swaps and merges alike: two units in a row of five cells give 2 * 4 = 8 entries.
    for (const Cell& from : team)
        for (const Cell& to : team)
            if (from.unit && from.slot != to.slot)
                moves.push_back([this, unit = from.unit, slot = to.slot] { DragTo(*unit, *slot); });
    if (coins >= MasterMenu::RollPrice) moves.push_back([this] { RollButton(); });
    if (moves.empty()) return false;
    // Going to battle is one choice among the moves once the team has a unit.
    ++changes;  // a draw moves the bot's source even when no move follows
    const int choice = random.Range(0, static_cast<int>(moves.size()) + (members > 0 ? 2 : 0));
    if (choice >= static_cast<int>(moves.size())) return false;
    moves[static_cast<std::size_t>(choice)]();
    return true;
}

}  // namespace headless
