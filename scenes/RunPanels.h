#pragma once

// Panels that end or leave a run, shared by the shop and the battle: the run summary that closes a
// run, and the menu with Resume, Settings and Abandon run.
#include "game/GetRewardPanel.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

// The end-of-run summary over the whole screen, inactive until the run ends.
GetRewardPanel* BuildRunSummary(platform::GameObject* parent, platform::Vec2 screenSize);

class RunMenu;

// The menu button at `buttonAt` and the menu, its confirmation and its settings panel over the
// whole screen, on a canvas of their own at `sortingOrder`; the panels are made when the menu first
// opens. Abandoning opens `summary`.
RunMenu* BuildRunMenu(platform::Vec2 screenSize, platform::Vec3 buttonAt, int sortingOrder, GetRewardPanel* summary);
