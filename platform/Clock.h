#pragma once

#include <cstdint>

namespace platform {

// The one clock of the engine. Scaled time drives waits, tweens and movement;
// unscaled time keeps running while the game is paused (time scale 0).
class Clock {
public:
    void Advance(double unscaledStep) {
        ++frame_;
        unscaledDeltaTime_ = unscaledStep;
        deltaTime_ = unscaledStep * timeScale;
        unscaledTime_ += unscaledDeltaTime_;
        time_ += deltaTime_;
    }

    std::uint64_t Frame() const { return frame_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }

    float timeScale = 1;

private:
    std::uint64_t frame_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
};

}  // namespace platform
