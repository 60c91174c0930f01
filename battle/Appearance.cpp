#include "battle/Appearance.h"

#include "platform/GameObject.h"

void Appearance::Start() { StartRoutine(Animate()); }

platform::Routine Appearance::Animate() {
    auto& scale = gameObject().localScale;
    // Per frame, not per second. A scale of 0 or less cannot grow, so it skips the growth.
    while (scale.x > 0 && scale.x < 1.5f) {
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
