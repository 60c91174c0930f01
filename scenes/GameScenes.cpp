/*
 * Registers the scenes from one table, in table order, each wrapped so that the text size is
 * applied before its builder runs. GameSceneNames reads the same table, so names and registration
 * stay in step.
 */
#include "scenes/GameScenes.h"

#include "game/TextSize.h"

namespace {
// Every scene is drawn in the text size the player chose.
std::function<void(platform::Engine&)> WithTextSize(void (*build)(platform::Engine&)) {
    return [build](platform::Engine& engine) {
        // Runs at each build, not at registration, so a scene built later picks up the size in
        // force then.
        Game::TextSize::Apply(engine);
        build(engine);
    };
}
}  // namespace

namespace {
struct SceneEntry {
    const char* name;
    void (*build)(platform::Engine&);
};
constexpr SceneEntry Scenes[] = {{"MainMenu", BuildMainMenuScene}, {"Menu", BuildShopScene}, {"Battle", BuildBattleScene}};
}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    for (const SceneEntry& scene : Scenes) engine.RegisterScene(scene.name, WithTextSize(scene.build));
}

std::vector<std::string> GameSceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& scene : Scenes) names.emplace_back(scene.name);
    return names;
}
