/*
 * Steps the engine frame by frame and compares counting labels, a flying label copy, the shine
 * effect and two kinds of rotation with numbers worked out from a frame of 1/60 s. Most counting
 * tests run one frame before they start, because the count relies on the clock's current time
 * step. Callbacks report through captured locals, which have to outlive the frames that may call
 * them.
 */
#include "game/GameAnims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Rotate.h"
#include "game/ShiningAnimation.h"
#include "tests/common/FrontendTest.h"

namespace {

class GameAnimsTest : public test::FrontendTest {
protected:
    platform::TextLabel* Label(const char* name, bool rich) {
        auto* label = engine().CreateObject(name)->AddComponent<platform::TextLabel>();
        label->rich = rich;
        return label;
    }
    // Every text the label shows, one per frame, until `frames` have run.
    std::vector<std::string> Watch(platform::TextLabel* label, int frames) {
        std::vector<std::string> shown;
        // Equal texts in a row are kept once, so the list's length counts changes, and frames
        // after the end add nothing.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        }
        return shown;
    }
};

TEST_F(GameAnimsTest, LerpTextLabelCountsUpInWholeNumbersAndEndsOnTheExactValue) {
    Frames(1);  // a frame has run, so the time step is 1/60
    auto* rich = Label("Reward", true);
    int callbacks = 0;
    GameAnims::lerpTextLabel(nullptr, 0, 958, 0, [&] { ++callbacks; }, 1, rich);
    // The count lasts about 60 frames; the ten extra leave room for its closing steps.
    const auto shown = Watch(rich, 70);
    ASSERT_GE(shown.size(), 55u);
    std::vector<long> values;
    for (const auto& text : shown) values.push_back(std::stol(text));
    // Leaves out the last entry on purpose: the count may overshoot to as much as 974 before the
    // exact 958 is written, so the final change can go down.
    for (std::size_t i = 1; i + 1 < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]) << i;
    EXPECT_EQ(values.front(), 16);  // round(958 / 60)
    EXPECT_LE(values[values.size() - 2], 958 + 16);
    EXPECT_EQ(shown.back(), "958");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GameAnimsTest, LerpTextLabelTakesAboutTheEndValueOverTheStepPlusTwoFrames) {
    Frames(1);
    auto* label = Label("Count", false);
    bool done = false;
    GameAnims::lerpTextLabel(label, 0, 100, 0, [&] { done = true; }, 0.5f, nullptr);
    // At 1/60 s a frame, 0.5 s is 30 frames. The count is still open there and has closed by frame
    // 33.
    Frames(30);
    EXPECT_FALSE(done);
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(label->text, "100");
}

TEST_F(GameAnimsTest, LerpTextLabelWritesThePlainLabelAndLeavesTheRichOneAlone) {
    Frames(1);
    auto* plain = Label("Plain", false);
    auto* rich = Label("Rich", true);
    rich->SetText("untouched");
    // With both labels given, the plain one takes the text; the rich one is written when the plain
    // one is null, as in the first test. A null callback is accepted.
    GameAnims::lerpTextLabel(plain, 10, 20, 0, nullptr, 1, rich);
    Frames(70);
    EXPECT_EQ(plain->text, "20");
    EXPECT_EQ(rich->text, "untouched");
}

TEST_F(GameAnimsTest, LerpTextLabelRoundsHalvesToEvenAndPrintsTheEndValueShortest) {
    world.backend();  // 1/60 s steps
    Frames(1);
    auto* label = Label("Half", false);
    std::vector<std::string> shown;
    // 0.5 + 1 * sum: the first step writes round(0.5 + 1/60) = 1; the end value is written as it is.
    GameAnims::lerpTextLabel(label, 0.5, 1.5, 0, nullptr, 0.01f, nullptr);
    Frames(1);
    shown.push_back(label->text);
    // Enough frames for the end. Rounding 1.5 would print "2", so "1.5" shows that the last write
    // skips the rounding used on the way.
    Frames(5);
    shown.push_back(label->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1.5"}));
}

TEST_F(GameAnimsTest, LerpTextLabelWithAPausedClockShowsTheEndValueAtOnce) {
    // Set before the frame runs, so the time step is already zero when the count starts.
    engine().clock.timeScale = 0;
    Frames(1);
    auto* label = Label("Paused", false);
    bool done = false;
    GameAnims::lerpTextLabel(label, 0, 958, 0, [&] { done = true; }, 1, nullptr);
    // No frame runs between the call and these checks, so the text and the callback both come from
    // inside the call.
    EXPECT_EQ(label->text, "958");
    EXPECT_TRUE(done);
}

TEST_F(GameAnimsTest, LerpTextLabelFinishesIntoTheRichLabelWhenThePlainOneIsGone) {
    Frames(1);
    auto* plain = Label("Plain", false);
    auto* rich = Label("Rich", true);
    GameAnims::lerpTextLabel(plain, 0, 5, 0, nullptr, 0.1f, rich);
    // Destroyed before the first counting frame. The count of 0.1 s, about 6 frames, must survive
    // that and still deliver its end value.
    plain->gameObject().Destroy();
    Frames(20);
    EXPECT_EQ(rich->text, "5");
}

TEST_F(GameAnimsTest, LerpIsTheSameInterpolation) {
    EXPECT_DOUBLE_EQ(GameAnims::lerp(0, 958, 0.25), 239.5);
    // The factor is not clamped: 10 + (20 - 10) * 1.5 = 25, past the end value. The counting
    // labels can overshoot for the same reason.
    EXPECT_DOUBLE_EQ(GameAnims::lerp(10, 20, 1.5), 25);
}

TEST_F(GameAnimsTest, MoveLabelFliesACopyBumpsTheBarAndCleansUp) {
    platform::GameObject* parent = engine().CreateObject("Parent");
    platform::GameObject* bar = engine().CreateObject("Bar");
    // Creates the label under whatever parent it is handed, which is why the copy can be found
    // among the parent's children.
    platform::Blueprint<platform::TextLabel> blueprint([](platform::GameObject* under) {
        return platform::Engine::Current().CreateObject("Gem", under)->AddComponent<platform::TextLabel>();
    });
    bool arrived = false;
    GameAnims::moveLabelAnimation(blueprint, parent, bar, {0, 0}, {5, 2}, 0.5f, [&] { arrived = true; });
    ASSERT_EQ(parent->Children().size(), 1u);
    // A raw pointer to an object the parent's list owns; don't use it after the callback, when
    // that list is empty.
    platform::GameObject* copy = parent->Children()[0].get();
    EXPECT_EQ(copy->localScale.x, 0);
    RunFor(0.65);
    EXPECT_EQ(copy->localPosition, platform::Vec3(5, 2));
    RunFor(0.2);
    // At 0.85 s the copy has long been in place, yet the callback is still due; it comes by 1.05
    // s, with the copy removed and the bar back at scale 1.
    EXPECT_FALSE(arrived);
    RunFor(0.2);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_FLOAT_EQ(bar->localScale.x, 1);
}

TEST_F(GameAnimsTest, StoppedShineShowsScaleOneWithoutStripeAndItsLoopEnds) {
    platform::GameObject* button = engine().CreateObject("Button");
    auto* shine = button->AddComponent<ShiningAnimation>();
    platform::GameObject* stripe = engine().CreateObject("Stripe", button);
    // Switched off first, so the check after StartAnimation proves that the start turns it on.
    stripe->SetActive(false);
    shine->shining = stripe;
    shine->StartAnimation();
    EXPECT_TRUE(stripe->activeSelf());
    RunFor(0.76);
    EXPECT_LT(stripe->localPosition.x, -200);  // the sweep has just begun at the left end
    RunFor(0.5);
    EXPECT_GT(stripe->localPosition.x, 0);
    shine->StopAnimation();
    EXPECT_FALSE(stripe->activeSelf());
    // Read without running a frame: stopping resets the scale at once and does not wait for the
    // pulse.
    EXPECT_EQ(button->localScale, platform::Vec3(1, 1, 1));
    RunFor(0.6);
    EXPECT_FLOAT_EQ(stripe->localPosition.x, 260);  // the running sweep finishes, hidden
    RunFor(5);
    // An empty scheduler shows that the loop ended after its last sweep and did not begin another
    // round.
    EXPECT_EQ(engine().scheduler.RunningCount(), 0u);
}

TEST_F(GameAnimsTest, ShineRunsOnWhileTheGameIsPaused) {
    platform::GameObject* button = engine().CreateObject("Button");
    auto* shine = button->AddComponent<ShiningAnimation>();
    shine->shining = engine().CreateObject("Stripe", button);
    shine->StartAnimation();
    // Paused after the start, so the pulse has to move on time that ignores timeScale.
    engine().clock.timeScale = 0;
    RunFor(0.4);
    EXPECT_GT(button->localScale.x, 1);  // the unscaled pulse
}

TEST_F(GameAnimsTest, RotateTurnsAHundredDegreesASecond) {
    platform::GameObject* object = engine().CreateObject("Coin");
    object->localEulerAngles = {0, 30, 0};
    object->AddComponent<Rotate>();
    Frames(1);
    // One frame adds 100/60, about 1.667 degrees, to the 30 set above. After 60 frames it is 130,
    // with a wider tolerance for the rounding that many small additions gather.
    EXPECT_NEAR(object->localEulerAngles.y, 30 + 100.0 / 60, 1e-4);
    Frames(59);
    EXPECT_NEAR(object->localEulerAngles.y, 130, 1e-3);
}

TEST_F(GameAnimsTest, SpinRollsLikeAWheelTheWayItMoved) {
    struct Case {
        float moveX;
        float sign;
    };
    // A speed of 60 is one degree a frame. Standing still or moving left turns by +1, moving right
    // by -1; the distance of 2 does not enter the angle.
    for (Case c : {Case{0, 1}, Case{2, -1}, Case{-2, 1}}) {
        platform::GameObject* object = engine().CreateObject("Wheel");
        auto* spin = object->AddComponent<Spin>();
        spin->rotationSpeed = 60;
        Frames(1);  // the start position is taken
        // Drops any turn made in the first frame, so the check measures the second frame alone.
        object->localEulerAngles.z = 0;
        object->localPosition.x += c.moveX;
        Frames(1);
        EXPECT_NEAR(object->localEulerAngles.z, c.sign * 1.0, 1e-4) << c.moveX;
        object->Destroy();
    }
}

}  // namespace
