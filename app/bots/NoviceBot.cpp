/*
 * Each call reads the shop afresh and queues at most one drag, units before boosters; false means
 * it found nothing to buy.
 */
#include "app/bots/NoviceBot.h"

#include "app/bots/ShopReading.h"
#include "model/RunState.h"

namespace headless {

bool NoviceBot::ShopMove(MasterMenu& master) {
    if (Storage::Run().coinCount < MenuUnit::UnitPrice) return false;
    const auto team = Cells(*master.playerCollection);
    const Cell* front = nullptr;
    const Cell* empty = nullptr;
    for (const Cell& member : team) {
        if (member.unit && !front) front = &member;
        if (!member.unit && !empty) empty = &member;
    }
    for (const Cell& offer : Cells(*master.unitShopCollection)) {
        if (!offer.unit) continue;
        // An empty slot wins over a merge, even when the team already holds a unit of this kind.
        if (empty) {
            DragTo(*offer.unit, *empty->slot);
            return true;
        }
        // No slot is empty here, so every member has a unit and can be dereferenced unchecked.
        for (const Cell& member : team)
            if (SameKind(*offer.unit, *member.unit)) {
                DragTo(*offer.unit, *member.slot);
                return true;
            }
    }
    const auto boosters = Boosters(*master.boosterShopCollection);
    // Reached only when no offered unit could be placed or merged.
    if (front && !boosters.empty() && Storage::Run().coinCount >= Booster::BoosterPrice) {
        DragTo(*boosters.front(), *front->slot);
        return true;
    }
    return false;
}

}  // namespace headless
