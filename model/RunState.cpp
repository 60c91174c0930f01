/*
 * Resets the run's per-run fields and holds the process's one instance, built on first use.
 */
#include "model/RunState.h"

namespace Storage {

void RunState::ResetAll() {
    playerInfo.ResetValues();
    temporaryStorage.ResetValues();
    shopsModifiers.clear();
    maxTier = 1;
    dailyDay = 0;
    dailyPractice = false;
}

RunState& RunState::Current() {
    static RunState state;
    return state;
}

}  // namespace Storage
