#include "scenes/GameScenes.h"

// Filled in as the scene is authored.
void BuildBattleScene(platform::Engine&) {}
