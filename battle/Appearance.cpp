#include "battle/Appearance.h"

#include "game/PlayerSettings.h"
#include "platform/GameObject.h"

void Appearance::Start() { StartRoutine(Animate()); }

platform::Routine Appearance::Animate() {
    auto& scale = gameObject().localScale;
    // With Reduce motion it shows at its size at once.
    if (Game::PlayerSettings::ReduceMotion() && scale.x > 0) scale = {1, 1, 1};
    // Per frame, not per second. A scale of 0 or less cannot grow, so it skips the growth.
    while (scale.x > 0 && scale.x < 1.5f && !Game::PlayerSettings::ReduceMotion()) {
        scale = scale * 1.01f;
        co_await platform::NextFrame{};
    }
    while (scale.x > 1.0f) {
        scale = scale * 0.99f;
        co_await platform::NextFrame{};
    }
    co_await platform::WaitSeconds{1};
    gameObject().Destroy();
}
