#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

// The settings panel (switches, contact link and, from the main menu, the way back to it) over a
// dimmed screen; inactive until opened. Its close button hides it.
platform::GameObject* BuildSettingsPanel(platform::GameObject* canvas, platform::Vec2 screenSize, bool withMainMenu);
