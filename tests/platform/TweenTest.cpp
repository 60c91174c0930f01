/*
 * Checks tweens and sequences by running an Engine for known amounts of time and reading the
 * values and callbacks that result. Tweens are made through static Tween calls, advanced as the
 * engine ticks, and observed through handles, object transforms and the fixture's log. Most tests
 * step frames of 0.1 s, so a duration of 0.5 is five frames; those that need finer timing step
 * single ticks. A tween first moves in the tick after it was made, which the expected counts rely
 * on. Targets and links decide how long a tween lives, and dying that way skips its completion
 * callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

// One engine tick in seconds. Durations written as multiples of it end on a known tick,
// independent of the frame length.
constexpr float Tick = static_cast<float>(Clock::TickSeconds);

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
    // Made from engine in its initializer, so engine has to be declared above it.
    GameObject* object = engine.CreateObject("target");
    std::vector<std::string> log;

    // Returns a callback that appends the text when it runs. The text is copied into it because it
    // may run many frames after this call, while the log is reached through the fixture.
    std::function<void()> Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};

}  // namespace

TEST(EaseTest, EveryEaseKeepsItsEndpointsAndHasItsShape) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // At half time InQuad gives 0.5 * 0.5 = 0.25, OutQuad its mirror 0.75 and OutCubic 1 - 0.125 =
    // 0.875. OutBack is already past 1 there, so an eased value may leave the range 0 to 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f}, {Ease::OutCubic, 0.875f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(Eased(c.ease, 0), 0);
        EXPECT_NEAR(Eased(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(Eased(c.ease, 0.5f), c.atHalf, 1e-5);
    }
    // The two halves are separate curves that meet at 0.5: 2 * 0.25 * 0.25 = 0.125 here, and 1 -
    // 0.125 = 0.875 on the other side.
    EXPECT_NEAR(Eased(Ease::InOutQuad, 0.25f), 0.125f, 1e-6);
    EXPECT_NEAR(Eased(Ease::InOutQuad, 0.75f), 0.875f, 1e-6);
}

TEST_F(TweenTest, EveryKindEndsExactlyOnItsValue) {
    struct Case {
        std::string name;
        std::function<TweenHandle(GameObject*)> start;
        std::function<void(GameObject&)> check;
    };
    // Most checks compare exactly, which holds only if the last step writes the target itself. The
    // world move is converted through the parent's transform and so gets a tolerance.
    const std::vector<Case> cases = {
        {"scale", [](GameObject* o) { return Tween::Scale(o, Vec3{2, 3, 4}, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.localScale, Vec3(2, 3, 4)); }},
        {"uniform scale", [](GameObject* o) { return Tween::Scale(o, 1.05f, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.localScale, Vec3(1.05f, 1.05f, 1.05f)); }},
        {"world move under a scaled parent", [](GameObject* o) { return Tween::Move(o, Vec3{10, -4, 0}, 0.5f); },
         [](GameObject& o) { ExpectNear(o.Position(), {10, -4, 0}); }},
        {"local move", [](GameObject* o) { return Tween::LocalMove(o, Vec3{1, 2, 3}, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.localPosition, Vec3(1, 2, 3)); }},
        {"anchored move keeps z", [](GameObject* o) { return Tween::AnchorMove(o, Vec2{30, 40}, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.localPosition, Vec3(30, 40, 7)); }},
        {"anchored x keeps y and z", [](GameObject* o) { return Tween::AnchorMoveX(o, 260, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.localPosition, Vec3(260, 5, 7)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.CreateObject("parent");
        // Offset and scale make world and local positions differ: the world target (10, -4)
        // corresponds to the local position (4.5, -2.5).
        parent->localPosition = {1, 1, 0};
        parent->localScale = {2, 2, 1};
        GameObject* o = engine.CreateObject("o", parent);
        // The y of 5 and z of 7 are what the anchored moves must leave alone.
        o->localPosition = {-3, 5, 7};
        bool completed = false;
        // OutBack overshoots before it settles, so ending on the value is not a mere result of
        // approaching it from one side.
        auto handle = c.start(o).SetEase(Ease::OutBack).OnComplete([&] { completed = true; });
        EXPECT_TRUE(handle.IsActive());
        // Four frames are 0.4 s of 0.5 s, so the completion must come in the fifth frame and not
        // earlier.
        backend.Frames(4);
        EXPECT_FALSE(completed);
        backend.Frames(1);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(handle.IsActive());
        c.check(*o);
        parent->Destroy();
        backend.Frame();
    }
}

TEST_F(TweenTest, ProgressFollowsTheEaseAndStartsFromTheValueAtTheEndOfTheDelay) {
    Tween::Scale(object, 3.f, 1).SetEase(Ease::Linear).SetDelay(0.2f);
    backend.Frame();
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    object->localScale = {2, 2, 2};  // changed during the delay: the tween starts from here
    // Seven frames in all are 0.7 s, of which 0.2 s was delay. Half of the 1 s duration is over,
    // so the scale is halfway from 2 to 3; a start value taken at creation would have given 2
    // instead.
    backend.Frames(6);
    ExpectNear(object->localScale, {2.5f, 2.5f, 2.5f});

    GameObject* other = engine.CreateObject("other");
    Tween::Move(other, Vec3{10, 0, 0}, 1);  // default ease: ahead of linear halfway
    backend.Frames(5);
    // 7.5 of 10 at half time matches the OutQuad value of 0.75, where a linear ease would give 5.
    EXPECT_NEAR(other->Position().x, 7.5f, 1e-4);
}

TEST_F(TweenTest, AdvancesFromTheTickAfterItWasMade) {
    struct Starter : Component {
        // Two ticks long: after the starting tick the scale goes to 1.5 and then to 2.
        void Start() override { Tween::Scale(&gameObject(), 2.f, 2 * Tick).SetEase(Ease::Linear); }
    };
    object->AddComponent<Starter>();
    backend.Tick();  // Start makes the tween; it does not move in its own tick
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    backend.Tick();
    ExpectNear(object->localScale, {1.5f, 1.5f, 1.5f});
    backend.Tick();
    EXPECT_EQ(object->localScale, Vec3(2, 2, 2));

    bool done = false;
    // Even with no duration the work waits for the next tick, so the callback does not run inside
    // this call.
    Tween::Scale(object, 0.f, 0).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    backend.Tick();
    EXPECT_TRUE(done);
    EXPECT_EQ(object->localScale, Vec3(0, 0, 0));
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    auto handle = Tween::Scale(object, 2.f, 1).SetEase(Ease::Linear).OnComplete(Note("completed"));
    backend.Frames(5);
    handle.Kill();
    EXPECT_FALSE(handle.IsActive());
    backend.Frames(10);
    // Killed after 0.5 s of 1 s, the scale stays at the halfway value; it neither jumps to the end
    // nor returns to the start.
    ExpectNear(object->localScale, {1.5f, 1.5f, 1.5f});
    EXPECT_TRUE(log.empty());
    // The tween is gone from the engine's count and not merely paused.
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
    TweenHandle().Kill();  // an empty handle is harmless
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsToIt) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // An elasticity of 1 swings back as far as the punch may go, 0.5 at most half as far, and 0
    // not below the start at all.
    for (const Case c : {Case{10, 1}, Case{15, 1}, Case{60, 0.5f}, Case{20, 0}}) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        GameObject* o = engine.CreateObject("bar");
        o->localScale = {1, 1, 1};
        o->localPosition = {5, 5, 0};
        // Sampled every millisecond: unscaled ticks at a time scale of 1000/60 are that short.
        Tween::PunchScale(o, {0.2f, 0.2f, 0.2f}, 0.25f, c.vibrato, c.elasticity).SetEase(Ease::Linear).SetUnscaled();
        // Runs together with the scale punch on the same object; its x part is 0, so the x
        // position has to stay exactly 5 throughout.
        Tween::PunchPosition(o, {0, 1, 0}, 0.25f, c.vibrato, c.elasticity).SetEase(Ease::Linear).SetUnscaled();
        // Must go back to 1 at the end of each round, because the clock belongs to the engine
        // shared by all the cases.
        engine.clock.timeScale = 1000.f / 60;
        float highest = 1, lowest = 1;
        // 249 samples of 1 ms stop just short of the 0.25 s duration, so every sample falls inside
        // the punch.
        for (int i = 0; i < 249; ++i) {
            engine.RunTick();
            highest = std::max(highest, o->localScale.x);
            lowest = std::min(lowest, o->localScale.x);
            EXPECT_EQ(o->localPosition.x, 5);
        }
        EXPECT_NEAR(highest, 1.2f, 0.01f);  // the first swing reaches the full punch
        if (c.elasticity == 0) {
            EXPECT_GE(lowest, 1.f);
        } else {
            EXPECT_LT(lowest, 1.f);
            // For an elasticity of 0.5 the limit is 1 - 0.2 * 0.5 = 0.9.
            EXPECT_GE(lowest, 1.f - 0.2f * c.elasticity);
        }
        // The 250th tick reaches the end; one more allows for rounding in the summed time. After
        // that the start values must be back exactly.
        engine.RunTick();
        engine.RunTick();
        EXPECT_EQ(o->localScale, Vec3(1, 1, 1));
        EXPECT_EQ(o->localPosition, Vec3(5, 5, 0));
        o->Destroy();
        engine.clock.timeScale = 1;
        // Carries out the Destroy, so the next case starts without this object.
        engine.RunTick();
    }
}

TEST_F(TweenTest, FloatTweenCallsItsSetterAndDiesWithItsLink) {
    std::vector<float> values;
    // With a null link no object's life bounds the tween, so what the setter captures must outlive
    // it.
    Tween::Float(nullptr, 0, 1, 4 * Tick, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    backend.Ticks(5);
    // Five ticks but four calls, at 0.25, 0.5, 0.75 and 1: the first tick already moves the value,
    // and nothing is called after the end.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[1], 0.5f, 1e-5);
    EXPECT_EQ(values.back(), 1);

    GameObject* label = engine.CreateObject("label");
    int calls = 0;
    auto handle = Tween::Float(label, 0, 100, 1, [&](float) { ++calls; });
    backend.Ticks(2);
    label->Destroy();
    backend.Ticks(5);
    // Two calls from the two ticks and one more because the label is only removed at the end of
    // the tick that follows Destroy.
    EXPECT_EQ(calls, 3);  // the tick of the destroy still runs it
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, SequenceRunsItsPartsInOrderWithPausesCallbacksAndJoins) {
    GameObject* other = engine.CreateObject("other");
    std::vector<std::pair<int, std::string>> events;
    int frame = 0;
    // The text is copied while the frame counter is taken by reference, so each event carries the
    // frame in which it fired and not the one in which the callback was made.
    auto at = [&](std::string text) { return [&, text] { events.emplace_back(frame, text); }; };
    // Join starts b together with a, and the pause waits for the longer of them: a ends at 0.2, b
    // at 0.4, the pause at 0.5, and the way back at 0.7. Those are frames 2, 4, 5 and 7.
    auto sequence = Tween::Sequence()
                        .Append(Tween::Scale(object, 2.f, 0.2f).SetEase(Ease::Linear).OnComplete(at("a grown")))
                        .Join(Tween::Scale(other, 3.f, 0.4f).OnComplete(at("b grown")))
                        .AppendInterval(0.1f)
                        .AppendCallback(at("callback"))
                        .Append(Tween::Scale(object, 1.f, 0.2f).SetEase(Ease::Linear).OnComplete(at("a back")))
                        .OnComplete(at("done"));
    // Uses the variable declared above instead of a new one, since the callbacks read that one.
    for (frame = 1; frame <= 9; ++frame) {
        backend.Frame();
        // At 0.6 s the second scale is halfway through. Its start value is read when it begins, so
        // it goes from 2 to 1 and not from the 1 the object had when the sequence was built.
        if (frame == 6) ExpectNear(object->localScale, {1.5f, 1.5f, 1.5f});  // from 2, where it was left
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "a grown"}, {4, "b grown"}, {5, "callback"}, {7, "a back"}, {7, "done"}};
    // In frame 7 the last part completes before the sequence that holds it.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(other->localScale, Vec3(3, 3, 3));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ALongStepRunsEverythingItPassesInOrder) {
    Tween::Sequence()
        .AppendCallback(Note("first"))
        .Append(Tween::Scale(object, 2.f, 0.1f).OnComplete(Note("grown")))
        .AppendInterval(0.3f)
        .AppendCallback(Note("after pause"))
        .Append(Tween::Scale(object, 5.f, 0.1f))
        .OnComplete(Note("done"));
    // One step longer than the whole 0.5 s timeline. Each part must still be finished before the
    // next begins, or the callbacks would come out of order and the second scale would not have
    // the last word.
    engine.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "grown", "after pause", "done"}));
    EXPECT_EQ(object->localScale, Vec3(5, 5, 5));
}

TEST_F(TweenTest, OneCallbackPerFrameWhenPausesMatchTheFrameStep) {
    // A counter built of pauses of one frame's step each: every frame shows the next step.
    backend::HeadlessBackend sixty(engine, platform::FramePacing(60));
    // Runs one frame first so that the clock's delta is that of a frame at this pacing, which the
    // pauses are then made of.
    sixty.Frame();
    const float step = engine.clock.DeltaTime();
    std::vector<std::uint64_t> frames;
    auto sequence = Tween::Sequence();
    for (int i = 0; i < 120; ++i) {
        // The pauses add up 120 rounded values. A sequence that let the rounding error build up
        // would sooner or later fire a callback one frame early or late, so that one frame shows
        // two and another none.
        sequence.AppendInterval(step);
        sequence.AppendCallback([&] { frames.push_back(engine.clock.Ticks()); });
    }
    // The sequence moves from the next tick on, and at this pacing a frame is one tick, so
    // callback i belongs to tick first + i.
    const std::uint64_t first = engine.clock.Ticks() + 1;
    // Five frames to spare, so a late callback shows up as a wrong tick number and not only as a
    // missing entry.
    sixty.Frames(125);
    ASSERT_EQ(frames.size(), 120u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], first + i) << i;
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesHalt) {
    GameObject* button = engine.CreateObject("button");
    auto scaled = Tween::Scale(object, 2.f, 0.5f);
    auto unscaled = Tween::Scale(button, 2.f, 0.5f).SetUnscaled();
    auto unscaledSequence = Tween::Sequence().AppendInterval(0.3f).AppendCallback(Note("unscaled sequence")).SetUnscaled();
    auto scaledSequence = Tween::Sequence().AppendInterval(0.3f).AppendCallback(Note("scaled sequence"));
    // Set after all four were made: the time scale is read while they run, not fixed at creation.
    engine.clock.timeScale = 0;
    // Two seconds, well past the 0.5 s and 0.3 s of the unscaled ones; the scaled ones see no time
    // at all.
    backend.Frames(20);
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(button->localScale, Vec3(2, 2, 2));
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled sequence"}));

    engine.clock.timeScale = 10;  // fast speed: a 0.5 s tween takes half a tenth-second frame
    // A 0.1 s frame now holds 1 s of scaled time, enough for the halted tween and the halted
    // sequence to finish in it.
    backend.Frame();
    EXPECT_EQ(object->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled sequence", "scaled sequence"}));
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCompleting) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    auto tween = Tween::Move(child, Vec3{5, 5, 0}, 1).OnComplete(Note("tween completed"));
    // Its first part scales another object and is over after 0.2 s, so at 0.3 s the sequence is in
    // the part whose target is about to go.
    auto sequence = Tween::Sequence()
                        .Append(Tween::Scale(object, 2.f, 0.2f))
                        .Append(Tween::PunchScale(child, {1, 1, 1}, 0.5f))
                        .AppendCallback(Note("sequence callback"))
                        .OnComplete(Note("sequence completed"));
    backend.Frames(3);
    parent->Destroy();  // takes the child, and with it the tween and the sequence
    // Long enough for everything to have completed, so an empty log means the callbacks were
    // dropped and not just still pending.
    backend.Frames(20);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
    EXPECT_EQ(object->localScale, Vec3(2, 2, 2));  // the part that finished before stays done
}

TEST_F(TweenTest, ASequenceOutlivesTargetsOfPartsItHasFinished) {
    GameObject* copy = engine.CreateObject("copy");
    GameObject* bar = engine.CreateObject("bar");
    // The copy's part is over at 0.1 s and the punch runs until 0.4 s. The copy is destroyed at
    // 0.2 s, when only the bar's part still matters.
    Tween::Sequence()
        .Append(Tween::Scale(copy, 0.f, 0.1f))
        .Append(Tween::PunchScale(bar, {0.2f, 0.2f, 0.2f}, 0.3f, 15, 1))
        .AppendCallback(Note("arrived"));
    backend.Frames(2);
    copy->Destroy();
    backend.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"arrived"}));
    EXPECT_EQ(bar->localScale, Vec3(1, 1, 1));
}

TEST_F(TweenTest, CallbacksMayStartTweensDestroyObjectsAndKill) {
    // Wiggle: grow, and when done shrink back, as a completion callback chain.
    Tween::Scale(object, 1.1f, 0.2f).OnComplete([this] {
        log.push_back("grown");
        // Starts a tween on the same object from inside a completion, so the engine's set of
        // tweens grows while it is being advanced.
        Tween::Scale(object, 1.f, 0.2f).OnComplete(Note("shrunk"));
    });
    GameObject* doomed = engine.CreateObject("doomed");
    // The raw pointer is valid when this runs, because the tween dies with its target and so
    // cannot complete after it.
    Tween::Scale(doomed, 2.f, 0.1f).OnComplete([doomed] { doomed->Destroy(); });
    // Would need 0.5 s, but its target is destroyed by the other tween after 0.1 s, so it must not
    // complete.
    Tween::Move(doomed, Vec3{3, 0, 0}, 0.5f).OnComplete(Note("doomed moved"));
    // Declared ahead of the assignment so that the callback can refer to it. By the time the
    // callback runs, in a later tick, it holds the finished sequence.
    SequenceHandle self;
    self = Tween::Sequence()
               .AppendCallback([&] { self.Kill(); })
               .AppendCallback(Note("after self kill"));
    backend.Frames(2);
    // "after self kill" is absent: killing the sequence from its own callback also stops callbacks
    // due at the same moment.
    EXPECT_EQ(log, (std::vector<std::string>{"grown"}));
    backend.Frames(2);
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "shrunk"}));
    backend.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "shrunk"}));
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ASequenceOfCallbacksDiesWithItsLinkAndKillingItKillsItsParts) {
    GameObject* label = engine.CreateObject("label");
    // A pause and a callback have no target of their own, so the link is what ties this sequence
    // to the label.
    Tween::Sequence().SetLink(label).AppendInterval(0.5f).AppendCallback(Note("wrote label"));
    label->Destroy();
    backend.Frames(10);
    EXPECT_TRUE(log.empty());

    auto part = Tween::Scale(object, 2.f, 1);
    auto sequence = Tween::Sequence().Append(part).OnComplete(Note("done"));
    backend.Frames(2);
    // The handle stays usable after the part was handed to the sequence, and killing the sequence
    // reaches it through that ownership.
    EXPECT_TRUE(part.IsActive());
    sequence.Kill();
    EXPECT_FALSE(part.IsActive());
    backend.Frames(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KillingOnePartStopsItButKeepsTheSequenceTimeline) {
    auto part = Tween::Scale(object, 2.f, 1).SetEase(Ease::Linear).OnComplete(Note("part"));
    Tween::Sequence().Append(part).AppendCallback(Note("next")).OnComplete(Note("done"));
    backend.Frames(2);
    // Killed at 0.2 s with the scale at 1.2. The part's own callback is lost, but its 1 s still
    // takes up its place in the timeline.
    part.Kill();
    // Brings the time to 0.9 s: had the sequence closed the gap, "next" would already be in the
    // log.
    backend.Frames(7);
    EXPECT_TRUE(log.empty());
    ExpectNear(object->localScale, {1.2f, 1.2f, 1.2f});
    backend.Frame();  // 1 s: where the part would have ended
    EXPECT_EQ(log, (std::vector<std::string>{"next", "done"}));
}

TEST_F(TweenTest, ATweenThatAlreadyRanCannotJoinASequence) {
    // Collects log entries while it is registered, so the two refused calls can be counted.
    auto sink = std::make_shared<CaptureSink>();
    Debug::AddSink(sink);
    auto running = Tween::Scale(object, 2.f, 1).SetEase(Ease::Linear);
    // One frame is enough to make the tween a running one, which Append then turns away.
    backend.Frame();
    auto sequence = Tween::Sequence().Append(running).AppendCallback(Note("sequence"));
    sequence.Append(sequence);  // nor can a sequence hold itself
    // Taken out again before the count, since sinks are registered globally and would otherwise go
    // on collecting.
    Debug::RemoveSink(sink);
    EXPECT_EQ(sink->entries.size(), 2u);
    // Together with the frame before, exactly the 1 s the tween needs: being refused neither
    // stopped nor restarted it.
    backend.Frames(9);
    EXPECT_EQ(object->localScale, Vec3(2, 2, 2));  // it kept running on its own
    EXPECT_EQ(log, (std::vector<std::string>{"sequence"}));
}

TEST_F(TweenTest, SequencesNestAndRespectDelays) {
    auto inner = Tween::Sequence().AppendInterval(0.2f).AppendCallback(Note("inner"));
    // The outer delay ends at 0.1 and the inner pause at 0.3. The part's own delay then lasts
    // until 0.5 and its scaling until 0.6, so a delay inside a sequence lengthens the timeline.
    Tween::Sequence()
        .Append(inner)
        .Append(Tween::Scale(object, 2.f, 0.1f).SetDelay(0.2f).OnComplete(Note("delayed part")))
        .AppendCallback(Note("outer"))
        .SetDelay(0.1f);
    backend.Frames(2);
    EXPECT_TRUE(log.empty());
    backend.Frame();  // 0.3: the delay and the inner pause are over
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    backend.Frames(2);
    // At 0.5 s only the part's delay is over; without that delay it would have completed at 0.4.
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    backend.Frame();  // 0.6
    // The part completes at 0.6 s, and the callback behind it follows in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "delayed part", "outer"}));
}
