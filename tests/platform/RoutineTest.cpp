#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

struct Recorder : Component {
    std::vector<std::string> events;
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    backend::HeadlessBackend backend{engine, 0.1};
    GameObject* object = engine.CreateObject("owner");
    Recorder* rec = object->AddComponent<Recorder>();
};

Routine Child(Recorder* rec, std::string name, double seconds) {
    rec->events.push_back(name + " begins");
    co_await WaitSeconds{seconds};
    rec->events.push_back(name + " ends");
}

Routine Parent(Recorder* rec) {
    rec->events.push_back("parent begins");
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
    backend.Frame();
    EXPECT_EQ(rec->events.back(), "parent ends");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutinesWaitingTheSameTimeResumeInStartOrderInOneFrame) {
    rec->StartRoutine(Child(rec, "first", 0.3));
    rec->StartRoutine(Child(rec, "second", 0.3));
    backend.Frames(2);
    EXPECT_EQ(rec->events.size(), 2u);
    backend.Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"first begins", "second begins", "first ends", "second ends"}));
}

TEST_F(RoutineTest, EndsWithItsOwnerAtTheEndOfTheFrame) {
    auto handle = rec->StartRoutine(Child(rec, "x", 1));
    object->Destroy();
    EXPECT_TRUE(handle.IsRunning());
    backend.Frame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHaltsScaledWaitsButNotUnscaledOnes) {
    std::vector<std::string> log;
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
    backend.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
    engine.clock.timeScale = 1;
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
    auto handle = rec->StartRoutine(thrower());
    backend.Frames(2);
    Debug::RemoveSink(sink);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].level, LogLevel::Exception);
    EXPECT_EQ(sink->entries[0].text, "boom");
}

TEST_F(RoutineTest, DelayedAndRepeatedCalls) {
    int once = 0, repeated = 0;
    rec->Invoke([&] { ++once; }, 0.25);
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
    EXPECT_EQ(sink->entries[0].text, "deep");
}
