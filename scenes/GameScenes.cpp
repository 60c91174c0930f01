#include "scenes/GameScenes.h"

#include "game/TextSize.h"

namespace {
// Every scene is drawn in the text size the player chose.
std::function<void(platform::Engine&)> WithTextSize(void (*build)(platform::Engine&)) {
    return [build](platform::Engine& engine) {
        Game::TextSize::Apply(engine);
        build(engine);
    };
}
}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    engine.RegisterScene("MainMenu", WithTextSize(BuildMainMenuScene));
    engine.RegisterScene("Menu", WithTextSize(BuildShopScene));
    engine.RegisterScene("Battle", WithTextSize(BuildBattleScene));
}
