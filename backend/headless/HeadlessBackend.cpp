/*
 * Advances the engine by whole frames until a predicate holds, a stretch of unscaled time has
 * passed or the tick count has changed. The pointer calls just queue events, so a frame must
 * follow before they take effect.
 */
#include "backend/headless/HeadlessBackend.h"

namespace backend {

using platform::PointerEvent;

bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

void HeadlessBackend::RunFor(double seconds) {
    // Without this slack, frame times that add up to a hair under the end would cost one frame
    // more.
    const double end = engine_.clock.UnscaledTime() + seconds - 1e-9;
    while (engine_.clock.UnscaledTime() < end) Frame();
}

void HeadlessBackend::Press(platform::Vec2 screen) { engine_.input.QueuePointer({PointerEvent::Kind::Down, screen}); }
void HeadlessBackend::Move(platform::Vec2 screen) { engine_.input.QueuePointer({PointerEvent::Kind::Move, screen}); }
void HeadlessBackend::Release(platform::Vec2 screen) { engine_.input.QueuePointer({PointerEvent::Kind::Up, screen}); }

void HeadlessBackend::UntilTick() {
    const std::uint64_t before = engine_.clock.Ticks();
    while (engine_.clock.Ticks() == before) Frame();
}

void HeadlessBackend::Tap(platform::Vec2 screen) {
    Press(screen);
    UntilTick();
    Release(screen);
    UntilTick();
}

}  // namespace backend
