#pragma once

#include "battle/WhatHappened.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace battlescene {

// The match end's "What happened" panel over the whole screen: a title, the back button and the
// battle's account in a list that scrolls by drag and wheel. Closed until asked for.
Battle::UI::WhatHappened* BuildWhatHappened(platform::GameObject* parent, platform::Vec2 size);

}  // namespace battlescene
