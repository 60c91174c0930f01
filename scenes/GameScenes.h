#pragma once

#include "platform/Engine.h"

// The three scenes in build order: "MainMenu" (0), "Menu" (1), "Battle" (2).
void RegisterGameScenes(platform::Engine& engine);

void BuildMainMenuScene(platform::Engine& engine);
void BuildShopScene(platform::Engine& engine);
void BuildBattleScene(platform::Engine& engine);
