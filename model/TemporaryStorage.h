#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/UnitCreationInfo.h"

class BoosterTemplate;

namespace Storage {

// What the next shop scene needs of one shop slot after the scene that held it is gone:
// a unit offer's creation info or a booster offer's template, and the frozen flag.
struct ShopOfferSnapshot {
    std::shared_ptr<UnitCreationInfo> creationInfo;  // unit offer
    BoosterTemplate* boosterTemplate = nullptr;      // booster offer
    bool isFrozen = false;

    static ShopOfferSnapshot Empty() { return {}; }
    static ShopOfferSnapshot ForUnit(std::shared_ptr<UnitCreationInfo> info, bool frozen) {
        return {std::move(info), nullptr, frozen};
    }
    static ShopOfferSnapshot ForBooster(BoosterTemplate* booster, bool frozen) { return {nullptr, booster, frozen}; }

    bool IsEmpty() const { return !creationInfo && !boosterTemplate; }
};

// State carried from the shop into the battle and back, held by the run state. Each list is absent
// until first written ("none" at process start), which the shop tells apart from an empty list.
struct TemporaryStorage {
    // The team in slot order; nullptr for an empty slot.
    std::optional<std::vector<std::shared_ptr<UnitCreationInfo>>> creationInfos;
    // The shop rows slot by slot; an empty snapshot for an empty slot.
    std::optional<std::vector<ShopOfferSnapshot>> unitShop;
    std::optional<std::vector<ShopOfferSnapshot>> boosterShop;

    // A new run: the three lists become empty lists.
    void ResetValues() {
        creationInfos.emplace();
        unitShop.emplace();
        boosterShop.emplace();
    }
};

}  // namespace Storage
