/*
 * Moves its object along a parabola, one step a frame, and destroys it once the flight time has
 * passed.
 */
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
    double time = 0;
    // The 0.01 keeps the arc defined when start and end share x.
    const float dx = endPosition.x - start.x + 0.01f;
    // Half the span, so b below runs from -a to a and the height peaks midway. With dx 4, a
    // quarter of the way gives b = -1 and three quarters of peakHigh.
    const float a = dx / 2;
    for (;;) {
        if (time > duration) {
            gameObject().Destroy();
            co_return;
        }
        const float u = duration > 0 ? static_cast<float>(time / duration) : 1.f;
        const float b = u * dx - a;
        const float height = a != 0 ? peakHigh * (1 - (b * b) / (a * a)) : peakHigh;
        gameObject().SetPosition(Vec3(start.x + u * dx, start.y + height, start.z));
        time += gameObject().engine().clock.DeltaTime();
        co_await platform::NextFrame{};
    }
}
