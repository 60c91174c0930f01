#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"

// The three scenes in build order: "MainMenu" (0), "Menu" (1), "Battle" (2).
void RegisterGameScenes(platform::Engine& engine);
// Their names, in build order.
std::vector<std::string> GameSceneNames();

void BuildMainMenuScene(platform::Engine& engine);
void BuildShopScene(platform::Engine& engine);
void BuildBattleScene(platform::Engine& engine);
