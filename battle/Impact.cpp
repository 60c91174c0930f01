#include "battle/Impact.h"

#include "game/PlayerSettings.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

void Impact::Execute() { StartRoutine(ExecuteRoutine()); }

platform::Routine Impact::ExecuteRoutine() {
    if (running_ == 0) rest_ = gameObject().localPosition;
    ++running_;
    // Reduce motion keeps the camera still; the draws and the waits stay, so the run is the same.
    const float force = Game::PlayerSettings::ReduceMotion() ? 0.f : force_;
    // A routine that ends with its object never reaches the count below; the object is gone then.
    for (int i = 0; i < 20; ++i) {
        const platform::Vec2 p = platform::Random::Looks().InsideUnitCircle();
        const float r = force * static_cast<float>(21 - i);
        gameObject().localPosition = rest_ + platform::Vec3(p.x * r, p.y * r, 0);
        co_await platform::WaitSeconds{0.025};
    }
    --running_;
    gameObject().localPosition = rest_;
}
