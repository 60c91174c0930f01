/*
 * Resets the shared run state as soon as the component awakes.
 */
#include "game/ResetAll.h"

#include "model/RunState.h"

namespace Storage {

void ResetAll::Awake() { Run().ResetAll(); }

}  // namespace Storage
