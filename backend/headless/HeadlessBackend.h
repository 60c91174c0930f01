#pragma once

#include <functional>

#include "platform/Engine.h"
#include "platform/FramePacing.h"

namespace backend {

// Runs the engine without a window: frames of the given real times (1/60 s by default), no
// drawing, pointer input from a script. Input queued between frames reaches the next frame's
// first tick.
class HeadlessBackend {
public:
    explicit HeadlessBackend(platform::Engine& engine, platform::FramePacing frames = platform::FramePacing())
        : engine_(engine), frames_(frames) {}

    void Frame() { engine_.Step(frames_.Next()); }
    // Exactly one tick, whatever the frame rate and time scale.
    void Tick() { engine_.RunTick(); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }
    // Passes over ticks on which nothing would happen (Engine::SkipIdleTicks); returns how many.
    long SkipIdle(long limit) { return engine_.SkipIdleTicks(limit); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Steps frames until one has run a tick: what was queued has reached the game. A pointer's
    // events come at least a tick apart so, as with a hand, the scene sees each one.
    void UntilTick();
    // Steps until `done` holds or `maxFrames` have run; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Steps frames for at least `seconds` of unscaled time.
    void RunFor(double seconds);

    void Press(platform::Vec2 screen);
    void Move(platform::Vec2 screen);
    void Release(platform::Vec2 screen);
    // Press and release on one spot, a tick apart, as a tap would.
    void Tap(platform::Vec2 screen);
    void Key(platform::Key key) { engine_.input.QueueKey(key); }
    void SetTouchCount(int count) { engine_.input.SetTouchCount(count); }

private:
    platform::Engine& engine_;
    platform::FramePacing frames_;
};

}  // namespace backend
