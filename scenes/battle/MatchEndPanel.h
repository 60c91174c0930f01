#pragma once

#include "battle/MatchEnd.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace battlescene {

// The match-end pop-up: the result's ribbon, the wins and hearts bars, the extra heart's offer, the
// continue button, and the end-of-run reward panel under it.
Battle::UI::MatchEnd* BuildMatchEnd(platform::GameObject* canvas, platform::Vec2 size);

}  // namespace battlescene
