#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// The one clock of the engine. Game time moves in fixed ticks, so that no frame rate, speed or
// screen changes what happens on which tick. At a time scale s > 0 a tick is TickSeconds of scaled
// time and TickSeconds / s of unscaled time; paused (s <= 0) a tick is TickSeconds of unscaled time
// and no scaled time, so what reads unscaled time (pop-ups, the long press) still runs. Scaled time
// drives waits, tweens and movement.
//
// A frame hands in its real time; it runs the whole ticks that time times the time scale gives, and
// the rest is carried to the next frame. Times are counted from tick counts, never summed from
// steps, so jumping over ticks lands on exactly the times stepping them would.
class Clock {
public:
    static constexpr int TicksPerSecond = 60;
    static constexpr double TickSeconds = 1.0 / TicksPerSecond;

    // Adds a frame's real time to what the coming ticks may use.
    void AddFrameTime(double realSeconds) {
        Rescale();
        if (realSeconds > 0) budget_ += realSeconds * TicksPerSecond * Speed(timeScale);
    }
    // Whether the frame's time holds another whole tick (at the time scale as it is now).
    bool TickDue() {
        Rescale();
        return budget_ >= 1 - BudgetEpsilon;
    }
    // Runs the clock on by one tick, taking it from the frame's time when it holds one.
    void AdvanceTick() {
        budget_ = std::max(0.0, budget_ - 1);
        AdvanceTicks(1);
    }
    // Runs the clock on by `count` ticks that no frame paid for (ticks passed over while idle, or a
    // test stepping single ticks): times land where stepping the ticks one by one would put them.
    void AdvanceTicks(std::uint64_t count) {
        Rescale();
        ticks_ += count;
        if (timeScale > 0) scaledTicks_ += count;
        segmentTicks_ += count;
        deltaTime_ = timeScale > 0 ? static_cast<float>(TickSeconds) : 0.0f;
        unscaledDeltaTime_ = static_cast<float>(1.0 / segmentRate_);
    }
    // This clock as it will read `count` ticks from now, the time scale unchanged.
    Clock After(std::uint64_t count) const {
        Clock next = *this;
        next.AdvanceTicks(count);
        return next;
    }
    // Ticks from now until scaled time reaches `scaled` or unscaled time reaches `unscaled`, whichever
    // comes first, as a real number (infinite when neither ever does). A guess up to rounding.
    double TicksUntil(double scaled, double unscaled) const;

    std::uint64_t Ticks() const { return ticks_; }  // ticks run so far
    double Time() const { return static_cast<double>(scaledTicks_) / TicksPerSecond; }
    double UnscaledTime() const { return segmentStart_ + static_cast<double>(segmentTicks_) / segmentRate_; }
    // Of the tick under way (the last one run).
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }

    float timeScale = 1;

private:
    // Real seconds a tick stands for are 1 / (TicksPerSecond * Speed).
    static double Speed(float scale) { return scale > 0 ? scale : 1.0; }
    // Guards sums of frame times like 12 x 60/144 against falling a hair short of a tick.
    static constexpr double BudgetEpsilon = 1e-6;

    // A new time scale applies from the next tick: unscaled time starts a new run of equal ticks, and
    // the frame time not yet used is worth as many ticks as it buys at the new speed.
    void Rescale() {
        if (timeScale == segmentScale_) return;
        segmentStart_ = UnscaledTime();
        segmentTicks_ = 0;
        budget_ *= Speed(timeScale) / Speed(segmentScale_);
        segmentScale_ = timeScale;
        segmentRate_ = TicksPerSecond * Speed(timeScale);
    }

    std::uint64_t ticks_ = 0;
    std::uint64_t scaledTicks_ = 0;
    // Unscaled time is the start of the current run of ticks at one time scale plus its ticks.
    double segmentStart_ = 0;
    std::uint64_t segmentTicks_ = 0;
    float segmentScale_ = 1;
    double segmentRate_ = TicksPerSecond;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double budget_ = 0;  // ticks the frames' real time has paid for and no tick has used yet
};

inline double Clock::TicksUntil(double scaled, double unscaled) const {
    double ticks = (unscaled - UnscaledTime()) * TicksPerSecond * Speed(timeScale);
    if (timeScale > 0) ticks = std::min(ticks, (scaled - Time()) * TicksPerSecond);
    return ticks;
}

}  // namespace platform
