#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

struct Recorder : Component {
    std::vector<std::string> events;
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s, six ticks each
    GameObject* object = engine.CreateObject("owner");
    Recorder* rec = object->AddComponent<Recorder>();
};

// The name is taken by value because the parameters are copied into the routine's frame. A
// reference to the caller's temporary string would dangle after the first wait.
Routine Child(Recorder* rec, std::string name, double seconds) {
    rec->events.push_back(name + " begins");
    co_await WaitSeconds{seconds};
    rec->events.push_back(name + " ends");
}

Routine Parent(Recorder* rec) {
    rec->events.push_back("parent begins");
    // Awaiting a routine runs it at once up to its own first wait, and Parent goes on only when
    // that routine has ended.
    co_await Child(rec, "a", 0.2);
    co_await Child(rec, "b", 0);
    rec->events.push_back("parent ends");
}

}  // namespace

TEST_F(RoutineTest, RunsUntilFirstWaitInsideTheStartingCall) {
    rec->StartRoutine(Parent(rec));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"parent begins", "a begins"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndEachWaitLastsAtLeastAFrame) {
    auto handle = rec->StartRoutine(Parent(rec));
    backend.Frame();  // t = 0.1
    EXPECT_EQ(rec->events.size(), 2u);
    backend.Frame();  // t = 0.2: a ends, b begins and waits one frame
    EXPECT_EQ(rec->events, (std::vector<std::string>{"parent begins", "a begins", "a ends", "b begins"}));
    EXPECT_TRUE(handle.IsRunning());
    // The zero-second wait of b is over on this frame, and Parent ends together with it.
    backend.Frame();
    EXPECT_EQ(rec->events.back(), "parent ends");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutinesWaitingTheSameTimeResumeInStartOrderInOneFrame) {
    rec->StartRoutine(Child(rec, "first", 0.3));
    rec->StartRoutine(Child(rec, "second", 0.3));
    // Two frames reach only t = 0.2, so both waits of 0.3 are still pending and just the two begin
    // events exist.
    backend.Frames(2);
    EXPECT_EQ(rec->events.size(), 2u);
    backend.Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"first begins", "second begins", "first ends", "second ends"}));
}

TEST_F(RoutineTest, EndsWithItsOwnerAtTheEndOfTheFrame) {
    auto handle = rec->StartRoutine(Child(rec, "x", 1));
    object->Destroy();
    // Destroy does not take effect at once: the routine still counts as running until the frame is
    // played, and then goes long before its one-second wait is over.
    EXPECT_TRUE(handle.IsRunning());
    backend.Frame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHaltsScaledWaitsButNotUnscaledOnes) {
    std::vector<std::string> log;
    // The log is passed as a parameter because captures live in the lambda object and not in the
    // routine's frame. The reference in the frame stays usable whatever happens to the lambda.
    auto scaled = [](std::vector<std::string>& log) -> Routine {
        co_await WaitSeconds{0.2};
        log.push_back("scaled");
    };
    auto unscaled = [](std::vector<std::string>& log) -> Routine {
        co_await WaitUnscaledSeconds{0.2};
        log.push_back("unscaled");
    };
    rec->StartRoutine(scaled(log));
    rec->StartRoutine(unscaled(log));
    engine.clock.timeScale = 0;
    // Ten frames are 1 second of unscaled time but none of scaled time, so only the unscaled wait
    // of 0.2 can end.
    backend.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
    engine.clock.timeScale = 1;
    // The halted wait still has its full 0.2 to run, which takes two frames.
    backend.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(RoutineTest, StopByHandleAndWaitForAnotherRoutine) {
    auto longOne = rec->StartRoutine(Child(rec, "long", 100));
    auto waiter = [](RoutineHandle other, Recorder* rec) -> Routine {
        co_await other;
        rec->events.push_back("waited");
    };
    rec->StartRoutine(waiter(longOne, rec));
    backend.Frames(3);
    EXPECT_EQ(rec->events.back(), "long begins");
    // Stopping a routine also releases those that wait for it, although it never reached its own
    // end.
    rec->StopRoutine(longOne);
    backend.Frames(2);
    EXPECT_EQ(rec->events.back(), "waited");
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    auto sink = std::make_shared<CaptureSink>();
    Debug::AddSink(sink);
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    const std::size_t before = Scheduler::UncaughtErrors();
    auto handle = rec->StartRoutine(thrower());
    backend.Frames(2);
    Debug::RemoveSink(sink);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].level, LogLevel::Exception);
    EXPECT_EQ(sink->entries[0].text, "uncaught error in a routine: boom");
    EXPECT_EQ(Scheduler::UncaughtErrors(), before + 1);
}

TEST_F(RoutineTest, DelayedAndRepeatedCalls) {
    int once = 0, repeated = 0;
    rec->Invoke([&] { ++once; }, 0.25);
    // The first number is the delay before the first call, the second the interval between calls.
    rec->InvokeRepeating([&] { ++repeated; }, 0.1, 0.2);
    backend.Frames(6);  // t = 0.6: once at 0.3; repeated at 0.1, 0.3, 0.5
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
}

// When the innermost routine ends, every parent that ends with it ends in the same frame, and the one
// that goes on starts its next child at once; an exception climbs through every level.
TEST_F(RoutineTest, AnEndingChainHandsOverUpEveryLevelInOneFrame) {
    auto middle = [](Recorder* rec) -> Routine {
        co_await Child(rec, "inner", 0.1);
        rec->events.push_back("middle ends");
    };
    auto outer = [middle](Recorder* rec) -> Routine {
        co_await middle(rec);
        rec->events.push_back("outer goes on");
        co_await Child(rec, "next", 0.1);
        co_await middle(rec);
    };
    auto handle = rec->StartRoutine(outer(rec));
    backend.Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"inner begins", "inner ends", "middle ends", "outer goes on",
                                                     "next begins"}));
    backend.Frames(3);
    EXPECT_EQ(rec->events.back(), "middle ends");
    EXPECT_FALSE(handle.IsRunning());

    auto sink = std::make_shared<CaptureSink>();
    Debug::AddSink(sink);
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("deep");
    };
    auto relay = [thrower]() -> Routine { co_await thrower(); };
    auto top = [relay](Recorder* rec) -> Routine {
        co_await relay();
        rec->events.push_back("never");
    };
    auto failing = rec->StartRoutine(top(rec));
    backend.Frames(2);
    Debug::RemoveSink(sink);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_NE(rec->events.back(), "never");
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, "uncaught error in a routine: deep");
}

// [SECTION] Passing over idle frames.

namespace {

// Notes the frame on which each routine wakes, and whether it updates on a frame.
struct Waker : Component {
    std::vector<std::uint64_t>* woke = nullptr;
    bool rests = true;
    void Update() override {}
    // While this returns false, the component counts as needing its Update, and no frame may be
    // passed over.
    bool Resting() const override { return rests; }
};

Routine Waits(Engine& engine, std::vector<std::uint64_t>* woke, double scaled, double unscaled) {
    co_await WaitSeconds{scaled};
    woke->push_back(engine.clock.Ticks());
    co_await WaitUnscaledSeconds{unscaled};
    woke->push_back(engine.clock.Ticks());
    co_await WaitSeconds{scaled / 3};
    woke->push_back(engine.clock.Ticks());
}

// Plays the same waits frame by frame and passing over idle frames; returns the frames the
// routines woke on and the number of frames passed over.
std::pair<std::vector<std::uint64_t>, long> PlayWaits(bool skip, float timeScale) {
    Engine engine;
    engine.clock.timeScale = timeScale;
    std::vector<std::uint64_t> woke;
    auto* waker = engine.CreateObject("waker")->AddComponent<Waker>();
    waker->StartRoutine(Waits(engine, &woke, 0.7, 0.45));
    waker->StartRoutine(Waits(engine, &woke, 0.3, 1.1));
    long skipped = 0;
    for (int frame = 0; frame < 200; ++frame) {
        if (skip) skipped += engine.SkipIdleTicks(1000);
        engine.Step(1.0 / 30);
    }
    return {woke, skipped};
}

}  // namespace

TEST(IdleFramesTest, WaitsEndOnTheFramesTheyEndOnWhenEveryFrameIsStepped) {
    for (float timeScale : {1.f, 10.f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        const auto [stepped, none] = PlayWaits(false, timeScale);
        const auto [skipping, skipped] = PlayWaits(true, timeScale);
        // Two routines with three wakes each; fewer would mean that the run was too short to
        // compare.
        EXPECT_EQ(stepped.size(), 6u);
        EXPECT_EQ(skipping, stepped);
        // Without this the comparison would also hold if no frame had been passed over at all.
        EXPECT_GT(skipped, 0);
    }
}

TEST(IdleFramesTest, NothingIsPassedOverWhileAnythingWouldHappenOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Waker&)> busy;
    };
    const std::vector<Case> cases{
        {"a component that does not rest", [](Engine&, Waker& w) { w.rests = false; }},
        {"queued input", [](Engine& e, Waker&) { e.input.QueuePointer({PointerEvent::Kind::Down, {1, 1}}); }},
        {"a key", [](Engine& e, Waker&) { e.input.QueueKey(Key::Z); }},
        {"a tween", [](Engine&, Waker& w) { Tween::Scale(&w.gameObject(), 2.f, 5.f); }},
        {"a routine waiting a frame",
         [](Engine&, Waker& w) {
             w.StartRoutine([]() -> Routine {
                 for (;;) co_await NextFrame{};
             }());
         }},
        {"a new component", [](Engine& e, Waker&) { e.CreateObject("new")->AddComponent<Waker>(); }},
        {"an object to destroy", [](Engine&, Waker& w) { w.gameObject().Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto* waker = engine.CreateObject("waker")->AddComponent<Waker>();
        engine.Step(0.1);
        EXPECT_EQ(engine.SkipIdleTicks(10), 10) << "idle before";
        c.busy(engine, *waker);
        EXPECT_EQ(engine.SkipIdleTicks(10), 0);
    }
}
