#include "model/RunState.h"

namespace Storage {

void RunState::ResetAll() {
    playerInfo.ResetValues();
    temporaryStorage.ResetValues();
    shopsModifiers.clear();
    maxTier = 1;
}

RunState& RunState::Current() {
    static RunState state;
    return state;
}

}  // namespace Storage
