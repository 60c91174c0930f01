#include "app/bots/GreedyBot.h"

#include <cstdint>

#include "app/bots/ShopReading.h"
#include "model/RunState.h"

namespace headless {

namespace {

// Wide: saturated stats add past the 32-bit range.
std::int64_t Value(const MenuUnit& unit) { return std::int64_t{unit.Health()} + unit.Damage(); }

}  // namespace

bool GreedyBot::ShopMove(MasterMenu& master) {
    const int coins = Storage::Run().coinCount;
    const auto team = Cells(*master.playerCollection);
    const auto offers = Cells(*master.unitShopCollection);
    const auto boosters = Boosters(*master.boosterShopCollection);

    bool full = true;
    for (const Cell& member : team) full &= member.unit != nullptr;
    // Two of a kind in a full team merge for free, making room.
    for (std::size_t i = 0; i < team.size(); ++i)
        for (std::size_t j = i + 1; j < team.size(); ++j)
            if (full && team[i].unit && team[j].unit && SameKind(*team[i].unit, *team[j].unit)) {
                DragTo(*team[j].unit, *team[i].slot);
                return true;
            }
    if (coins >= MenuUnit::UnitPrice) {
        const Cell* best = nullptr;
        for (const Cell& offer : offers)
            if (offer.unit && (!best || Value(*offer.unit) > Value(*best->unit))) best = &offer;
        const Cell* empty = nullptr;
        int members = 0;
        for (const Cell& member : team) {
            if (member.unit) ++members;
            else if (!empty) empty = &member;
        }
        // A small team grows first; then offers of a kind the team has merge into it.
        if (best && empty && members < 3) {
            DragTo(*best->unit, *empty->slot);
            return true;
        }
        for (const Cell& offer : offers)
            if (offer.unit)
                for (const Cell& member : team)
                    if (member.unit && SameKind(*offer.unit, *member.unit)) {
                        DragTo(*offer.unit, *member.slot);
                        return true;
                    }
        if (best && empty) {
            DragTo(*best->unit, *empty->slot);
            return true;
        }
        // A full team trades its weakest unit for a clearly better offer.
        const Cell* weakest = nullptr;
        for (const Cell& member : team)
            if (member.unit && (!weakest || Value(*member.unit) < Value(*weakest->unit))) weakest = &member;
        if (best && weakest && !empty && Value(*best->unit) > Value(*weakest->unit) + 1)
            if (Slot* bin = Bin()) {
                DragTo(*weakest->unit, *bin);
                return true;
            }
        // A booster goes to the strongest unit that carries none.
        if (!boosters.empty()) {
            const Cell* carrier = nullptr;
            for (const Cell& member : team)
                if (member.unit && !member.unit->GetBoosterTemplate() &&
                    (!carrier || Value(*member.unit) > Value(*carrier->unit)))
                    carrier = &member;
            if (carrier) {
                DragTo(*boosters.front(), *carrier->slot);
                return true;
            }
        }
    }
    // A roll is worth it while a buy can follow.
    if (coins >= MenuUnit::UnitPrice + MasterMenu::RollPrice && rolls < 3) return RollButton();
    return false;
}

}  // namespace headless
