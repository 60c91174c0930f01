#include "scenes/GameScenes.h"

// Filled in as the scene is authored.
void BuildMainMenuScene(platform::Engine&) {}
