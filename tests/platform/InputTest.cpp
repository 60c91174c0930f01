/*
 * Feeds scripted pointer, key and touch input to an Engine through a HeadlessBackend and checks
 * which object hears of it. Recording components add strings such as "card down" to one shared
 * list, and comparing the whole list checks order and silence as well as delivery. Input is queued
 * on the backend first and takes effect when a frame or tick is run, so a test that calls Press or
 * Release itself must run one before it looks at the list. World objects get down and up, while
 * screen controls get a click too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

using Events = std::vector<std::string>;

// Writes through its pointer without a null check, so events must be set before the object can be
// pressed. It has no click handler, which is why a tap on a world area leaves two entries where a
// control leaves three.
struct PressRecorder : Component {
    Events* events = nullptr;
    void OnPointerDown() override { events->push_back(gameObject().name + " down"); }
    void OnPointerUp() override { events->push_back(gameObject().name + " up"); }
};

struct RecordingControl : ScreenControl {
    Events* events = nullptr;
    void OnPointerDown() override { events->push_back(gameObject().name + " down"); }
    void OnPointerUp() override { events->push_back(gameObject().name + " up"); }
    void OnPointerClick() override { events->push_back(gameObject().name + " click"); }
};

// Member order matters: the engine is built before the backend that takes it and before the canvas
// made from it. The list comes first, so it is destroyed last and the recorders' pointers to it
// stay good as long as the engine lives.
class InputTest : public ::testing::Test {
protected:
    Events events;
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
    GameObject* canvas = engine.CreateObject("canvas");

    InputTest() { canvas->AddComponent<Canvas>(); }

    // A press area in the world; without a camera world units are screen units.
    GameObject* Area(const std::string& name, Vec2 at, Vec2 size) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = at;
        o->AddComponent<PressArea>()->size = size;
        o->AddComponent<PressRecorder>()->events = &events;
        return o;
    }

    // The position is relative to the parent: {0, 0} under a pop-up at {300, 300} is pressed at
    // {300, 300}. With no parent given, the control goes on the fixture's canvas.
    RecordingControl* Control(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
        o->localPosition = at;
        auto* control = o->AddComponent<RecordingControl>();
        control->size = size;
        control->events = &events;
        return control;
    }
};

}  // namespace

TEST_F(InputTest, TheReleaseGoesToTheObjectThePressBeganOn) {
    Area("card", {100, 100}, {50, 50});
    Area("other", {400, 100}, {50, 50});
    // Off centre but inside: the size is the full extent around the position, so this area runs
    // from 75 to 125 on both axes.
    backend.Press({110, 90});
    backend.Frame();
    EXPECT_EQ(events, (Events{"card down"}));
    EXPECT_TRUE(engine.input.PointerHeld());
    backend.Move({300, 300});
    backend.Release({400, 100});  // over another area
    backend.Frame();
    EXPECT_EQ(events, (Events{"card down", "card up"}));
    EXPECT_FALSE(engine.input.PointerHeld());
    EXPECT_EQ(engine.input.PointerPosition(), (Vec2{400, 100}));

    events.clear();
    backend.Tap({700, 700});  // on nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, EveryActiveComponentOfThePressedObjectHearsIt) {
    GameObject* card = Area("card", {100, 100}, {50, 50});
    auto* second = card->AddComponent<PressRecorder>();
    second->events = &events;
    backend.Tap({100, 100});
    // Both components hear the down before either hears the up, though they share one name in the
    // list.
    EXPECT_EQ(events, (Events{"card down", "card down", "card up", "card up"}));

    events.clear();
    second->enabled = false;
    backend.Tap({100, 100});
    EXPECT_EQ(events, (Events{"card down", "card up"}));
}

TEST_F(InputTest, PressAreasScaleWithTheirObjectAndThroughTheCamera) {
    GameObject* camera = engine.CreateObject("camera");
    camera->AddComponent<Camera>()->orthographicSize = 5;  // 720 pixels show 10 units
    camera->localPosition = {10, 0, 0};
    // Scaled by two, the 1 by 1 area is 2 units wide, so it reaches 72 pixels either side of its
    // centre. That centre is 2 units right of the camera and 1 up, at pixel (784, 432). An offset
    // of 70 therefore hits and one of 74 misses.
    GameObject* unit = Area("unit", {12, 1}, {1, 1});
    unit->localScale = {2, 2, 1};
    struct Case {
        Vec2 screen;
        bool hit;
    };
    // Screen centre (640, 360) is world (10, 0); one unit is 72 pixels.
    for (const Case c : {Case{{640 + 144, 360 + 72}, true}, Case{{640 + 144 + 70, 360 + 72}, true},
                         Case{{640 + 144 + 74, 360 + 72}, false}, Case{{640, 360}, false}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        events.clear();
        backend.Tap(c.screen);
        EXPECT_EQ(events.size(), c.hit ? 2u : 0u);
    }
}

TEST_F(InputTest, ScreenControlsWinOverPressAreas) {
    Area("card", {100, 100}, {50, 50});
    Control("panel", {100, 100}, {20, 20});
    backend.Tap({100, 100});
    EXPECT_EQ(events, (Events{"panel down", "panel up", "panel click"}));

    // A control that does not take input still blocks what lies under it.
    events.clear();
    // The panel is the only RecordingControl in this scene, so the search by type can find no
    // other.
    engine.FindObjectOfType<RecordingControl>()->interactable = false;
    backend.Tap({100, 100});
    EXPECT_TRUE(events.empty());

    events.clear();
    // The panel ends at 110 on each axis and the card at 125, so 120 lies on the card alone.
    backend.Tap({120, 120});  // beside the panel, on the card
    EXPECT_EQ(events, (Events{"card down", "card up"}));
}

TEST_F(InputTest, AClickNeedsTheReleaseOverTheControlThePressBeganOn) {
    Control("left", {100, 100}, {40, 40});
    Control("right", {300, 100}, {40, 40});
    struct Case {
        Vec2 press, release;
        Events expected;
    };
    // In the second row the release lands on another control, which must hear nothing, not even an
    // up. In the last row the press began on nothing, so coming up over a control does not make a
    // click.
    const Case cases[] = {
        {{100, 100}, {110, 95}, {"left down", "left up", "left click"}},
        {{100, 100}, {300, 100}, {"left down", "left up"}},
        {{100, 100}, {600, 600}, {"left down", "left up"}},
        {{600, 600}, {100, 100}, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        backend.Press(c.press);
        backend.Frame();
        backend.Release(c.release);
        backend.Frame();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(InputTest, AButtonCallsItsListenersOnClickWhileInteractable) {
    GameObject* o = engine.CreateObject("button", canvas);
    o->localPosition = {200, 200};
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    backend.Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    backend.Tap({200, 200});
    // Calling Click() directly passes by the pointer handling, so this shows that the button
    // itself checks interactable before it calls its listeners.
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TheTopmostControlTakesThePress) {
    GameObject* popupCanvas = engine.CreateObject("popup canvas");
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    Control("popup", {100, 100}, {40, 40}, popupCanvas);
    Control("under", {100, 100}, {40, 40});  // made later but on a lower canvas
    Control("over", {300, 100}, {40, 40});
    Control("later over", {300, 100}, {40, 40});  // same canvas: the later one is drawn on top
    // Two presses go into one frame, and each is resolved at its own position. With no release
    // queued, only downs are expected.
    backend.Press({100, 100});
    backend.Press({300, 100});
    backend.Frame();
    EXPECT_EQ(events, (Events{"popup down", "later over down"}));
}

TEST_F(InputTest, AControlThatCoversTheScreenTakesEveryPressAroundItsPopUp) {
    GameObject* overlayCanvas = engine.CreateObject("overlay canvas");
    overlayCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    Area("table", {500, 500}, {100, 100});
    Control("menu button", {100, 100}, {40, 40});
    GameObject* popUp = engine.CreateObject("pop-up", canvas);
    popUp->localPosition = {300, 300};
    Control("pop-up button", {0, 0}, {40, 40}, popUp);
    // Made after the pop-up's own button, yet the button still wins at {300, 300}: the blocker
    // holds back what lies outside its pop-up, not the controls beside it.
    RecordingControl* blocker = Control("blocker", {0, 0}, {1, 1}, popUp);  // its size does not matter
    blocker->coversScreen = true;
    Control("overlay button", {700, 100}, {40, 40}, overlayCanvas);  // drawn above the pop-up
    Control("later button", {100, 300}, {40, 40});                    // made later, same canvas

    // Who takes a press there, and who when the blocker lets controls through (a notice).
    const struct {
        Vec2 at;
        const char* takenBy;
        const char* takenPastNotice;
    } cases[] = {
        {{100, 100}, "blocker", "menu button"},          // a control under the pop-up's canvas order
        {{500, 500}, "blocker", "blocker"},              // a press area in the world
        {{100, 300}, "blocker", "later button"},         // creation order does not let a later control through
        {{900, 650}, "blocker", "blocker"},              // nothing at all
        {{300, 300}, "pop-up button", "pop-up button"},  // the pop-up's own control
        {{700, 100}, "overlay button", "overlay button"},  // a canvas above the pop-up
    };
    for (const bool notice : {false, true}) {
        // With coversControls off, other controls get their presses again, but the world does not:
        // at {500, 500} the blocker still takes the press, not the table.
        blocker->coversControls = !notice;
        for (const auto& c : cases) {
            events.clear();
            // Press and release share one frame and must still arrive in order, as down, up and
            // click.
            backend.Press(c.at);
            backend.Release(c.at);
            backend.Frame();
            const std::string taker = notice ? c.takenPastNotice : c.takenBy;
            EXPECT_EQ(events, (Events{taker + " down", taker + " up", taker + " click"}))
                << c.at.x << "," << c.at.y << (notice ? " past a notice" : "");
        }
    }

    // Closed, everything below takes its presses again.
    popUp->SetActive(false);
    events.clear();
    backend.Tap({100, 100});
    backend.Tap({500, 500});
    EXPECT_EQ(events, (Events{"menu button down", "menu button up", "menu button click", "table down", "table up"}));
}

TEST_F(InputTest, OfTwoOpenPopUpsTheTopmostKeepsThePresses) {
    GameObject* promptCanvas = engine.CreateObject("prompt canvas");
    promptCanvas->AddComponent<Canvas>()->sortingOrder = 2;
    GameObject* settings = engine.CreateObject("settings", canvas);
    Control("settings button", {100, 100}, {40, 40}, settings);
    // Position and size are left at zero because coversScreen makes the control take presses
    // regardless of its rectangle.
    Control("settings blocker", {}, {}, settings)->coversScreen = true;
    GameObject* prompt = engine.CreateObject("prompt", promptCanvas);
    Control("prompt button", {300, 300}, {40, 40}, prompt);
    Control("prompt blocker", {}, {}, prompt)->coversScreen = true;
    backend.Press({100, 100});
    backend.Frame();
    backend.Release({100, 100});
    // The release of the first press and the start of the second fall in one frame. The second is
    // never released, so the list ends with a down.
    backend.Press({300, 300});
    backend.Frame();
    EXPECT_EQ(events, (Events{"prompt blocker down", "prompt blocker up", "prompt blocker click", "prompt button down"}));
}

TEST_F(InputTest, PointerOverScreenControl) {
    RecordingControl* control = Control("panel", {100, 100}, {40, 40});
    EXPECT_FALSE(engine.input.IsPointerOverScreenControl());
    backend.Move({100, 100});
    backend.Frame();
    EXPECT_TRUE(engine.input.IsPointerOverScreenControl());
    control->gameObject().SetActive(false);
    // No frame is run between the change and the question, so the answer has to follow the
    // control's present state and not one kept from the last frame.
    EXPECT_FALSE(engine.input.IsPointerOverScreenControl());
    control->gameObject().SetActive(true);
    backend.Move({200, 100});
    backend.Frame();
    EXPECT_FALSE(engine.input.IsPointerOverScreenControl());
}

TEST_F(InputTest, AKeyIsDownOnlyInTheTickAfterItWasQueued) {
    struct KeyWatcher : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(gameObject().engine().input.GetKeyDown(Key::Z)); }
    };
    auto* watcher = engine.CreateObject("watcher")->AddComponent<KeyWatcher>();
    backend.Tick();
    backend.Key(Key::Z);
    backend.Tick();
    backend.Tick();
    backend.Key(Key::Space);
    backend.Tick();
    // One entry per tick: Z is queued after the first, seen in the second and gone in the third.
    // The Space press in the fourth does not count as Z.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false, false}));
    // Between ticks the last tick's keys can still be read, so Space is down here although no
    // Update is running.
    EXPECT_TRUE(engine.input.GetKeyDown(Key::Space));
    EXPECT_FALSE(engine.input.GetKeyDown(Key::Z));
}

TEST_F(InputTest, TouchCountIsWhatTheBackendReports) {
    EXPECT_EQ(engine.input.TouchCount(), 0);
    backend.SetTouchCount(2);
    backend.Frame();
    EXPECT_EQ(engine.input.TouchCount(), 2);
    backend.SetTouchCount(0);
    // Read without a frame in between: a new count shows at once.
    EXPECT_EQ(engine.input.TouchCount(), 0);
}

TEST_F(InputTest, AnObjectDestroyedWhileHeldGetsNoRelease) {
    GameObject* card = Area("card", {100, 100}, {50, 50});
    RecordingControl* control = Control("panel", {300, 300}, {40, 40});
    backend.Press({100, 100});
    backend.Frame();
    // The object goes while the pointer is still held on it. The later release at the same spot
    // must add nothing, and for the control below that means neither an up nor a click.
    card->Destroy();
    backend.Frame();
    backend.Release({100, 100});
    backend.Frame();
    EXPECT_EQ(events, (Events{"card down"}));

    events.clear();
    backend.Press({300, 300});
    backend.Frame();
    control->gameObject().Destroy();
    backend.Frame();
    backend.Release({300, 300});
    backend.Frame();
    EXPECT_EQ(events, (Events{"panel down"}));
}

// How presses on the world are sorted: only a short, still press off every control is a tap, and
// a still press held long enough is a long press (once), never also a tap.
TEST_F(InputTest, PressesOnTheWorldAreSortedIntoTapsAndLongPresses) {
    Control("button", {300, 300}, {40, 40});
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 moveTo;     // where the pointer is when it comes up
        int heldFrames;  // of 0.1 s each, looked at on every tick
        bool tap;
        bool longPress;
    };
    // The wobble moves about 16 pixels and still taps, while the drags move 100 and count as
    // neither. Held for 2 frames a press is a tap, and held for 8 it is a long press.
    const Case cases[] = {
        {"a quick press on the world", {100, 100}, {100, 100}, 1, true, false},
        {"a small wobble still taps", {100, 100}, {110, 112}, 2, true, false},
        {"a press on a control", {300, 300}, {300, 300}, 1, false, false},
        {"a drag", {100, 100}, {200, 100}, 2, false, false},
        {"a held press", {100, 100}, {100, 100}, 8, false, true},
        {"a drag held long", {100, 100}, {200, 100}, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool tapped = false;
        int longPresses = 0;
        // Called after each tick, because a report may last for just one. The flag gathers taps
        // with |=, while long presses are counted, so one reported on two ticks would fail the
        // test.
        auto look = [&] {
            tapped |= engine.input.WorldTapped();
            if (auto at = engine.input.WorldLongPressed()) {
                ++longPresses;
                EXPECT_EQ(*at, c.at);
            }
        };
        const auto ticks = [&](int count) {
            for (int i = 0; i < count; ++i) {
                backend.Tick();
                look();
            }
        };
        backend.Press(c.at);
        // Lets the press land at its own place before the pointer moves.
        ticks(1);
        backend.Move(c.moveTo);
        // At 60 ticks a second, a frame of 0.1 s is 6 ticks, so 8 frames are 48 ticks or 0.8 s.
        ticks(c.heldFrames * 6);
        backend.Release(c.moveTo);
        // Leaves time for a tap to be reported after the release, and lets the press end before
        // the next case, which uses the same engine.
        ticks(2);
        EXPECT_EQ(tapped, c.tap);
        EXPECT_EQ(longPresses, c.longPress ? 1 : 0);
    }
}

// A tap made before the first frame waits for the first scene instead of landing on nothing.
TEST(FirstFrameInputTest, ATapBeforeTheFirstSceneIsBuiltReachesIt) {
    // Declared before the engine because the scene function keeps a reference to it and hands its
    // address to the control.
    Events events;
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
    engine.RegisterScene("Start", [&events](Engine& e) {
        GameObject* canvas = e.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* play = e.CreateObject("play", canvas);
        play->localPosition = {640, 360};
        auto* control = play->AddComponent<RecordingControl>();
        control->size = {200, 100};
        control->events = &events;
    });
    engine.LoadScene("Start");
    // No frame has run yet, so the play control does not exist when the tap is made at its centre.
    // The press has to be kept until the scene function has run.
    backend.Tap({640, 360});
    EXPECT_EQ(events, (Events{"play down", "play up", "play click"}));
}
