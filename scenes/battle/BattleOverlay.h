#pragma once

#include "platform/Engine.h"

class Master;

// The battle screen's overlay: the pause, speed and auto-play toggles with their hint finger, the two
// name banners, the skill pop-ups of both sides, the match-end pop-up and the end-of-run reward panel.
//
// BuildBattleScene calls this once, after it has made the controller. It sets master.matchEnd,
// master.playerSkillPopUp and master.enemySkillPopUp, and binds the auto-play toggle to
// master.SetAutoPlay. The overlay sits on its own canvas, over the battle.
void BuildBattleOverlay(platform::Engine& engine, Master& master);
