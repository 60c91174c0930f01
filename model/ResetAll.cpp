/*
 * Puts the run-wide static state back to its starting values when the component awakes.
 */
#include "model/ResetAll.h"

#include "model/PlayerInfo.h"
#include "model/TemporaryStorage.h"
#include "shop/TierController.h"

namespace Storage {

void ResetAll::Awake() {
    PlayerInfo::ResetValues();
    TemporaryStorage::ResetValues();
    Game::TierController::maxTier = 1;
}

}  // namespace Storage
