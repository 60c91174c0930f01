#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/FramePacing.h"

using namespace platform;

namespace {

// Runs `seconds` of frames at `hz` through the clock alone; returns the ticks they bought.
std::uint64_t TicksOver(Clock& clock, double hz, double jitter, double seconds) {
    FramePacing frames(hz, jitter);
    const std::uint64_t before = clock.Ticks();
    for (int i = 0; i < static_cast<int>(std::lround(seconds * hz)); ++i) {
        clock.AddFrameTime(frames.Next());
        while (clock.TickDue()) clock.AdvanceTick();
    }
    return clock.Ticks() - before;
}

}  // namespace

TEST(ClockTest, SixtyFramesOfASixtiethAtScaleOneAreExactlySixtyTicksAndOneSecond) {
    Clock clock;
    for (int i = 0; i < 60; ++i) {
        clock.AddFrameTime(1.0 / 60);
        ASSERT_TRUE(clock.TickDue()) << i;
        clock.AdvanceTick();
        EXPECT_FALSE(clock.TickDue()) << i;
    }
    EXPECT_EQ(clock.Ticks(), 60u);
    EXPECT_EQ(clock.Time(), 1.0);
    EXPECT_EQ(clock.UnscaledTime(), 1.0);
    EXPECT_EQ(clock.DeltaTime(), static_cast<float>(Clock::TickSeconds));
}

// Whatever the frame rate, a run of frames buys the ticks its real time times the scale gives, the
// part of a tick left over carried on.
TEST(ClockTest, EveryFrameRateBuysTheTicksOfItsRealTimeTimesTheScale) {
    for (double hz : {30.0, 60.0, 90.0, 120.0, 144.0})
        for (float scale : {1.f, 10.f, 0.25f, 0.f}) {
            SCOPED_TRACE(testing::Message() << hz << " Hz, scale " << scale);
            Clock clock;
            clock.timeScale = scale;
            const double perSecond = Clock::TicksPerSecond * (scale > 0 ? scale : 1);
            EXPECT_EQ(TicksOver(clock, hz, 0, 10), static_cast<std::uint64_t>(std::lround(10 * perSecond)));
            // Uneven frames drift from the nominal time by what their draws add up to, not more.
            Clock uneven;
            uneven.timeScale = scale;
            EXPECT_NEAR(static_cast<double>(TicksOver(uneven, hz, 50, 10)), 10 * perSecond, perSecond);
        }
}

TEST(ClockTest, PausedTicksRunUnscaledTimeOnlyAndFastTicksAreShortInRealTime) {
    Clock clock;
    clock.timeScale = 0;
    TicksOver(clock, 60, 0, 1);
    EXPECT_EQ(clock.Ticks(), 60u);
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.f);
    EXPECT_EQ(clock.UnscaledTime(), 1.0);

    clock.timeScale = 10;
    TicksOver(clock, 60, 0, 1);
    EXPECT_EQ(clock.Ticks(), 660u);
    EXPECT_DOUBLE_EQ(clock.Time(), 10.0);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 2.0);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 1.f / 600);
}

// Half a frame's time is left when the battle goes fast: it buys five fast ticks, not half of one.
TEST(ClockTest, TimeLeftInAFrameIsWorthTheTicksItBuysAtTheNewScale) {
    Clock clock;
    clock.AddFrameTime(1.5 / 60);
    ASSERT_TRUE(clock.TickDue());
    clock.AdvanceTick();
    EXPECT_FALSE(clock.TickDue());
    clock.timeScale = 10;
    int fast = 0;
    while (clock.TickDue()) {
        clock.AdvanceTick();
        ++fast;
    }
    EXPECT_EQ(fast, 5);
}

TEST(ClockTest, JumpingOverTicksReadsAsSteppingThem) {
    for (float scale : {1.f, 10.f, 0.25f, 0.f}) {
        SCOPED_TRACE(scale);
        Clock stepped, jumped;
        stepped.timeScale = jumped.timeScale = scale;
        for (int i = 0; i < 997; ++i) stepped.AdvanceTicks(1);
        jumped.AdvanceTicks(997);
        EXPECT_EQ(jumped.Ticks(), stepped.Ticks());
        EXPECT_EQ(jumped.Time(), stepped.Time());
        EXPECT_EQ(jumped.UnscaledTime(), stepped.UnscaledTime());
        const Clock ahead = jumped.After(3);
        stepped.AdvanceTicks(3);
        EXPECT_EQ(ahead.UnscaledTime(), stepped.UnscaledTime());
    }
}

// Presses reach the first tick of the frame they came in; the ticks after it see none.
TEST(ClockTest, AFramesKeyReachesOnlyItsFirstTick) {
    struct KeyWatch : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(gameObject().engine().input.GetKeyDown(Key::Z)); }
    };
    Engine engine;
    auto* watch = engine.CreateObject("watch")->AddComponent<KeyWatch>();
    engine.Step(1.0 / 60);
    watch->seen.clear();
    engine.clock.timeScale = 10;
    engine.input.QueueKey(Key::Z);
    engine.Step(1.0 / 60);
    EXPECT_EQ(watch->seen, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
}
