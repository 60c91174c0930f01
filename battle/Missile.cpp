#include "battle/Missile.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

using platform::Vec3;

void Missile::Execute(Vec3 endPosition) {
    startPosition_ = gameObject().Position();
    StartRoutine(Flight(endPosition));
}

platform::Routine Missile::Flight(Vec3 endPosition) {
    const Vec3 start = startPosition_;
    // Read from the clock rather than summed from steps, so a flight of whole ticks ends on its tick.
    const auto& clock = gameObject().engine().clock;
    const double launched = clock.Time();
    // The 0.01 keeps the arc defined when start and end share x.
    const float dx = endPosition.x - start.x + 0.01f;
    const float a = dx / 2;
    for (;;) {
        const double time = clock.Time() - launched;
        if (time > duration) {
            gameObject().Destroy();
            co_return;
        }
        const float u = duration > 0 ? static_cast<float>(time / duration) : 1.f;
        const float b = u * dx - a;
        const float height = a != 0 ? peakHigh * (1 - (b * b) / (a * a)) : peakHigh;
        gameObject().SetPosition(Vec3(start.x + u * dx, start.y + height, start.z));
        co_await platform::NextFrame{};
    }
}
