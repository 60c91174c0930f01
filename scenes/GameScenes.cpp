#include "scenes/GameScenes.h"

void RegisterGameScenes(platform::Engine& engine) {
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("Menu", BuildShopScene);
    engine.RegisterScene("Battle", BuildBattleScene);
}
