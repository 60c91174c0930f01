/*
 * Defines the static lists that outlive a scene. Default-constructed optionals hold nothing, so
 * the process starts in the state RestoreInitialValues brings back.
 */
#include "model/TemporaryStorage.h"

namespace Storage {

std::optional<std::vector<std::shared_ptr<UnitCreationInfo>>> TemporaryStorage::creationInfos;
std::optional<std::vector<ShopOfferSnapshot>> TemporaryStorage::unitShop;
std::optional<std::vector<ShopOfferSnapshot>> TemporaryStorage::boosterShop;
std::vector<UnitModifier> TemporaryStorage::shopsModifiers;

void TemporaryStorage::ResetValues() {
    // emplace() discards the old list and leaves a present, empty one.
    creationInfos.emplace();
    unitShop.emplace();
    boosterShop.emplace();
    shopsModifiers.clear();
}

void TemporaryStorage::RestoreInitialValues() {
    creationInfos.reset();
    unitShop.reset();
    boosterShop.reset();
    shopsModifiers.clear();
}

}  // namespace Storage
