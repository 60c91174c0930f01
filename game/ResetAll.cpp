/*
 * Puts the static run state back to its starting values when the component awakes.
 */
#include "game/ResetAll.h"

#include "model/PlayerInfo.h"
#include "model/TemporaryStorage.h"
#include "game/TierController.h"

namespace Storage {

void ResetAll::Awake() {
    PlayerInfo::ResetValues();
    TemporaryStorage::ResetValues();
    Game::TierController::maxTier = 1;
}

}  // namespace Storage
