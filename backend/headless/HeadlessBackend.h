#pragma once

#include <functional>

#include "platform/Engine.h"

namespace backend {

// Runs the engine without a window: a fixed time step, no drawing, pointer input from a script.
class HeadlessBackend {
public:
    explicit HeadlessBackend(platform::Engine& engine, double step = 1.0 / 60.0) : engine_(engine), step_(step) {}

    void Frame() { engine_.Step(step_); }
    // Passes over frames on which nothing would happen (Engine::SkipIdleFrames); returns how many.
    long SkipIdle(long limit) { return engine_.SkipIdleFrames(step_, limit); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Steps until `done` holds or `maxFrames` have run; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Steps frames for at least `seconds` of unscaled time.
    void RunFor(double seconds);

    void Press(platform::Vec2 screen);
    void Move(platform::Vec2 screen);
    void Release(platform::Vec2 screen);
    // Press and release on one spot, a frame apart, as a tap would.
    void Tap(platform::Vec2 screen);
    void Key(platform::Key key) { engine_.input.QueueKey(key); }
    void SetTouchCount(int count) { engine_.input.SetTouchCount(count); }

    double Step() const { return step_; }

private:
    platform::Engine& engine_;
    double step_;
};

}  // namespace backend
