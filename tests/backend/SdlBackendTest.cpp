// Runs small scenes through the desktop backend in a real window. Needs a display (Xvfb will do);
// without one every test here is skipped.
#include <gtest/gtest.h>

#ifdef TAVRINEL_HAS_SDL

#include <cstdlib>
#include <filesystem>

#include "backend/sdl/InputScript.h"
#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/SdlLinks.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "tests/common/ScratchFolder.h"
#include "tests/common/TestWorld.h"

namespace {

using backend::Picture;
using backend::SdlBackend;
using platform::Color;
using platform::GameObject;
using platform::Key;
using platform::PointerEvent;
using platform::Vec2;

constexpr double Step = 1.0 / 60.0;

struct Rgb {
    int r, g, b;
};
Rgb At(const Picture& p, int x, int yFromTop) {
    const std::uint32_t v = p.At(x, yFromTop);
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff)};
}
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12; }
Rgb Of(Color c) { return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)}; }

struct KeyWatcher : platform::Component {
    std::vector<Key> seen;
    void Update() override {
        for (Key key : {Key::Z, Key::Escape, Key::Space, Key::Enter, Key::F12})
            if (gameObject().engine().input.GetKeyDown(key)) seen.push_back(key);
    }
};

struct CountingPreferences : platform::MemoryPreferences {
    int saves = 0;
    void Save() override { ++saves; }
};

// A camera at the origin (72 logical pixels a world unit), three world pictures and a canvas with a
// button that has a label.
class SdlBackendTest : public ::testing::Test {
protected:
    static constexpr Color ButtonColor{0.2f, 0.3f, 0.9f, 1};
    static constexpr Color RectColor{0.9f, 0.1f, 0.1f, 1};

    void SetUp() override {
        std::string why;
        if (!SdlBackend::Available(why)) GTEST_SKIP() << "no window here: " << why;
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // quiet, and there even without a sound card
        platform::Engine& engine = world.engine();
        engine.CreateObject("Camera")->AddComponent<platform::Camera>();

        rect = engine.CreateObject("Rect");
        rect->localPosition = {-4, 2, 0};
        auto* sprite = rect->AddComponent<platform::Sprite>();
        sprite->picture = "rect";
        sprite->color = RectColor;
        GameObject* circle = engine.CreateObject("Circle");
        circle->localPosition = {4, 2, 0};
        auto* round = circle->AddComponent<platform::Sprite>();
        round->picture = "circle";
        round->color = {0.1f, 0.8f, 0.2f, 1};
        GameObject* beer = engine.CreateObject("Beer");
        beer->localPosition = {0, 2, 0};
        beer->AddComponent<platform::Sprite>()->picture = "\xF0\x9F\x8D\xBA";

        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        GameObject* buttonObject = engine.CreateObject("Button", canvas);
        buttonObject->localPosition = {640, 200, 0};
        auto* image = buttonObject->AddComponent<platform::Image>();
        image->picture = "rect";
        image->color = ButtonColor;
        image->size = {240, 80};
        button = buttonObject->AddComponent<platform::Button>();
        button->size = {240, 80};
        button->AddListener([this] { ++clicks; });
        auto* label = engine.CreateObject("Label", buttonObject)->AddComponent<platform::TextLabel>();
        label->text = "<b>Pour</b> one";
        label->rich = true;
        label->size = {240, 80};
        label->fontSize = 20;
        keys = canvas->AddComponent<KeyWatcher>();
    }

    void Open(backend::SdlOptions options = {}) {
        sdl = std::make_unique<SdlBackend>(world.engine(), options);
        std::string why;
        ASSERT_TRUE(sdl->Open(why)) << why;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(sdl->Frame(Step));
    }

    test::TestWorld world{""};
    std::unique_ptr<SdlBackend> sdl;
    GameObject* rect = nullptr;
    GameObject* canvas = nullptr;
    platform::Button* button = nullptr;
    KeyWatcher* keys = nullptr;
    int clicks = 0;
};

TEST_F(SdlBackendTest, AScriptedTapClicksTheButtonAndTheShotShowsTheScene) {
    Open();
    const auto shot = test::ScratchFolder("tavrinel-sdl-test") / "scene.png";
    std::filesystem::remove(shot);
    const auto script = backend::InputScript::Parse("wait 0.1\ntap 640 200\nwait 0.1\nshot " + shot.string());
    ASSERT_EQ(sdl->Run(script, true), 0);
    EXPECT_EQ(clicks, 1);

    const Picture picture = SdlBackend::LoadPicture(shot);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // Logical y is up: the button at y 200 is 520 pixels from the top, the rect at world y 2 is 216.
    EXPECT_TRUE(Near(At(picture, 560, 520), Of(ButtonColor)));
    EXPECT_TRUE(Near(At(picture, 352, 216), Of(RectColor)));
    EXPECT_TRUE(Near(At(picture, 928, 216), (Rgb{26, 204, 51})));  // the circle at world x 4
    // The beer is drawn from the colour emoji font: somewhere in its box is amber.
    bool amber = false;
    for (int y = 180; y < 252; ++y)
        for (int x = 604; x < 676; ++x) {
            const Rgb c = At(picture, x, y);
            amber |= c.r > 200 && c.g > 120 && c.b < 90;
        }
    EXPECT_TRUE(amber);
    // The label draws white text over the button.
    int white = 0;
    for (int x = 560; x < 720; ++x) white += At(picture, x, 520).r > 200 && At(picture, x, 520).b > 200;
    EXPECT_GT(white, 3);
}

TEST_F(SdlBackendTest, AShotThatCannotBeWrittenFailsTheScript) {
    Open();
    std::string why;
    // The PNG writer reports no write error of its own; a full device must still count as a failure.
    EXPECT_FALSE(sdl->SaveScreenshot("/dev/full", why));
    EXPECT_NE(why.find("/dev/full"), std::string::npos) << why;
    const auto script = backend::InputScript::Parse("wait 0.1\nshot /dev/full");
    try {
        sdl->Run(script, true);
        ADD_FAILURE() << "the script passed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("script line 2"), std::string::npos) << error.what();
    }
}

TEST_F(SdlBackendTest, PointerPositionsSurviveAScaledLetterboxedWindow) {
    Open();
    sdl->SetWindowSize(640, 480);  // half the logical size with bars above and below
    Frames(2);
    sdl->PushMouse(PointerEvent::Kind::Down, {640, 200});
    Frames(1);
    EXPECT_NEAR(world.engine().input.PointerPosition().x, 640, 3);
    EXPECT_NEAR(world.engine().input.PointerPosition().y, 200, 3);
    sdl->PushMouse(PointerEvent::Kind::Up, {640, 200});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A press just above the button, in logical units, misses it in the scaled window too.
    sdl->PushMouse(PointerEvent::Kind::Down, {640, 250});
    sdl->PushMouse(PointerEvent::Kind::Up, {640, 250});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    sdl->PushFinger(PointerEvent::Kind::Down, 7, {600, 180});
    Frames(1);
    EXPECT_NEAR(world.engine().input.PointerPosition().x, 600, 3);
    EXPECT_NEAR(world.engine().input.PointerPosition().y, 180, 3);
    sdl->PushFinger(PointerEvent::Kind::Up, 7, {600, 180});
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

// Upright, the window asks to be turned: none of the game shows, time stands still and presses do
// nothing; turned back, the game goes on where it was.
TEST_F(SdlBackendTest, AnUprightWindowAsksToBeTurnedAndTheGameWaits) {
    Open();
    Frames(1);
    sdl->SetWindowSize(400, 800);
    Frames(1);
    const double time = world.engine().clock.Time();
    sdl->PushMouse(PointerEvent::Kind::Down, {640, 200});
    sdl->PushMouse(PointerEvent::Kind::Up, {640, 200});
    Frames(5);
    EXPECT_EQ(world.engine().clock.Time(), time);
    EXPECT_EQ(clicks, 0);
    const Picture upright = sdl->ReadScreen();
    ASSERT_EQ(upright.width, 400);
    int buttonPixels = 0, lit = 0;
    for (int y = 0; y < upright.height; y += 4)
        for (int x = 0; x < upright.width; x += 4) {
            buttonPixels += Near(At(upright, x, y), Of(ButtonColor));
            const Rgb c = At(upright, x, y);
            lit += c.r + c.g + c.b > 500;  // the title's letters
        }
    EXPECT_EQ(buttonPixels, 0);
    EXPECT_GT(lit, 5);

    sdl->SetWindowSize(1280, 720);
    Frames(2);
    EXPECT_GT(world.engine().clock.Time(), time);
    sdl->PushMouse(PointerEvent::Kind::Down, {640, 200});
    sdl->PushMouse(PointerEvent::Kind::Up, {640, 200});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlBackendTest, ATouchAndTheMouseItEmulatesAreOnePointer) {
    Open();
    sdl->PushFinger(PointerEvent::Kind::Down, 1, {640, 200});
    sdl->PushMouse(PointerEvent::Kind::Down, {640, 200}, true);
    Frames(1);
    EXPECT_EQ(world.engine().input.TouchCount(), 1);
    sdl->PushFinger(PointerEvent::Kind::Down, 2, {100, 100});  // a second finger only counts
    Frames(1);
    EXPECT_EQ(world.engine().input.TouchCount(), 2);
    sdl->PushFinger(PointerEvent::Kind::Up, 2, {100, 100});
    sdl->PushFinger(PointerEvent::Kind::Up, 1, {640, 200});
    sdl->PushMouse(PointerEvent::Kind::Up, {640, 200}, true);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.engine().input.TouchCount(), 0);

    // The mouse held down counts as a touch, so a desktop player can hold it to run turns.
    sdl->PushMouse(PointerEvent::Kind::Down, {10, 10});
    Frames(1);
    EXPECT_EQ(world.engine().input.TouchCount(), 1);
    sdl->PushMouse(PointerEvent::Kind::Up, {10, 10});
    Frames(1);
    EXPECT_EQ(world.engine().input.TouchCount(), 0);
}

TEST_F(SdlBackendTest, KeysReachTheGameForOneFrame) {
    Open();
    Frames(1);
    sdl->PushKey(Key::Z);
    sdl->PushKey(Key::Enter);
    Frames(2);
    EXPECT_EQ(keys->seen, (std::vector<Key>{Key::Z, Key::Enter}));
}

TEST_F(SdlBackendTest, TheWheelReachesTheGameAsScrollForOneFrame) {
    Open();
    Frames(1);
    sdl->PushWheel({0, -2});
    sdl->PushWheel({1, 0});
    Frames(1);
    EXPECT_EQ(world.engine().input.ScrollDelta(), (Vec2{1, -2}));
    Frames(1);
    EXPECT_EQ(world.engine().input.ScrollDelta(), (Vec2{0, 0}));
}

TEST_F(SdlBackendTest, ClosingTheWindowSavesThePreferences) {
    auto preferences = std::make_shared<CountingPreferences>();
    platform::Preferences::SetCurrent(preferences);
    Open();
    Frames(1);
    sdl->PushQuit();
    EXPECT_EQ(sdl->Run(), 0);
    EXPECT_TRUE(sdl->QuitRequested());
    EXPECT_EQ(preferences->saves, 1);
}

TEST_F(SdlBackendTest, SoundsPlayThroughTheMixer) {
    Open();
    if (!sdl->HasSound()) GTEST_SKIP() << "no audio device, not even the dummy one";
    auto* source = world.engine().CreateObject("Audio")->AddComponent<platform::AudioSource>();
    source->PlayOneShot("hit");
    source->PlayOneShot("hit");  // two hits in one frame both sound
    source->PlayOneShot("coin");
    EXPECT_EQ(sdl->SoundsPlayed(), 3);
    sdl.reset();
    source->PlayOneShot("hit");  // the window's device is gone, the default takes over
}

TEST_F(SdlBackendTest, HigherSortingOrdersAndCanvasesDrawOnTop) {
    Open();
    // A second rect over the first, lower order first in the tree but drawn above it.
    GameObject* over = world.engine().CreateObject("Over");
    over->localPosition = {-4, 2, 0};
    auto* sprite = over->AddComponent<platform::Sprite>();
    sprite->picture = "rect";
    sprite->color = {1, 1, 0, 1};
    sprite->sortingOrder = -1;
    rect->GetComponent<platform::Sprite>()->sortingOrder = 2;
    // Half a bar: a horizontally filled image shows its left half only.
    auto* bar = world.engine().CreateObject("Bar", canvas->Find("Button"))->AddComponent<platform::Image>();
    bar->gameObject().localPosition = {0, 200, 0};
    bar->color = {0, 1, 0, 1};
    bar->size = {200, 20};
    bar->SetFillAmount(0.5f);
    Frames(1);
    const Picture picture = sdl->ReadScreen();
    ASSERT_FALSE(picture.Empty());
    EXPECT_TRUE(Near(At(picture, 352, 216), Of(RectColor)));
    EXPECT_TRUE(Near(At(picture, 600, 320), (Rgb{0, 255, 0})));  // left half of the bar (x 540..640)
    EXPECT_FALSE(Near(At(picture, 680, 320), (Rgb{0, 255, 0})));
}

// A frame that looks like the one on the screen is not presented; one where something changed
// is, and so is the first after the window lost its picture (resized, uncovered).
TEST_F(SdlBackendTest, OnlyFramesThatChangeSomethingArePresented) {
    Open();
    // The window system tells of the new window over its first frames.
    for (int i = 0; i < 30 && sdl->Bench(1).shown.front() == 1; ++i) {
    }
    EXPECT_EQ(sdl->Bench(3).shown, (std::vector<double>{0, 0, 0}));
    // The window system may tell of a new size over a few frames.
    const auto changed = [&] {
        const std::vector<double> shown = sdl->Bench(10).shown;
        return shown.front() == 1 && shown.back() == 0;
    };
    rect->localPosition.x += 0.5f;
    EXPECT_TRUE(changed());
    sdl->SetWindowSize(1000, 600);
    EXPECT_TRUE(changed());
    sdl.reset();
    backend::SdlOptions whole;
    whole.keepUnchanged = false;
    Open(whole);
    EXPECT_EQ(sdl->Bench(2).shown, (std::vector<double>{1, 1}));
}

// Frames that keep the picture and paint only what changed look exactly like frames painted
// whole, also after something under other things moved.
TEST_F(SdlBackendTest, KeepingThePictureDoesNotChangeTheLook) {
    // A floor of tiles under everything.
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 12; ++i) {
        auto* tile = world.engine().CreateObject("Tile")->AddComponent<platform::Sprite>();
        tile->picture = i % 2 ? "roundrect" : "glow";
        tile->color = {0.2f + 0.05f * static_cast<float>(i), 0.4f, 0.3f, 0.8f};
        tile->size = {1.5f, 1.5f};
        tile->sortingOrder = -10;
        tile->gameObject().localPosition = {-7.5f + 1.37f * static_cast<float>(i), -1.3f, 0};
        tiles.push_back(&tile->gameObject());
    }
    const auto screens = [&](bool keep) {
        backend::SdlOptions options;
        options.keepUnchanged = keep;
        Open(options);
        tiles.front()->localPosition.y = -1.3f;
        Frames(4);
        std::vector<Picture> shots{sdl->ReadScreen()};
        tiles.front()->localPosition.y += 0.5f;  // the first item changes: the kept picture must go
        Frames(1);
        shots.push_back(sdl->ReadScreen());
        Frames(4);
        shots.push_back(sdl->ReadScreen());
        sdl.reset();
        return shots;
    };
    const auto whole = screens(false), kept = screens(true);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(whole[i].width, kept[i].width);
        int differ = 0;
        for (int y = 0; y < whole[i].height; ++y)
            for (int x = 0; x < whole[i].width; ++x) differ += !Near(At(whole[i], x, y), At(kept[i], x, y));
        EXPECT_EQ(differ, 0) << "screen " << i;
    }
    // The first tile (a glow) did move: its old centre is dim now.
    EXPECT_FALSE(Near(At(kept[0], 100, 454), At(kept[1], 100, 454)));
}

TEST_F(SdlBackendTest, AControlThatTakesNoPressesIsDimmed) {
    Open();
    button->interactable = false;
    Frames(1);
    const Picture picture = sdl->ReadScreen();
    const Color half{ButtonColor.r / 2, ButtonColor.g / 2, ButtonColor.b / 2, 1};
    EXPECT_TRUE(Near(At(picture, 560, 520), Of(half)));
}

// Every kind of picture, a rich label, particles and a triggered animation in one screen; each
// must put something on it. The shot is kept in the temp folder for a person to look at.
TEST_F(SdlBackendTest, EveryPictureKindDraws) {
    platform::Engine& engine = world.engine();
    for (const auto& root : engine.Roots())
        if (root->name != "Camera") root->SetActive(false);
    GameObject* gallery = engine.CreateObject("Gallery");
    gallery->AddComponent<platform::Canvas>()->sortingOrder = 1;
    const char* pictures[] = {"rect", "roundrect", "circle", "ring", "glow", "triangle", "diamond",
                              "\xF0\x9F\xA7\x99", "\xF0\x9F\x90\x89", "\xE2\x9A\x84"};
    std::vector<Vec2> centres;
    for (int i = 0; i < 10; ++i) {
        GameObject* o = engine.CreateObject(pictures[i], gallery);
        o->localPosition = {80.f + 120.f * static_cast<float>(i), 620, 0};
        auto* image = o->AddComponent<platform::Image>();
        image->picture = pictures[i];
        image->color = i < 7 ? Color{0.95f, 0.75f, 0.3f, 1} : Color{};
        image->size = {96, 96};
        centres.push_back({o->localPosition.x, o->localPosition.y});
    }
    const platform::Image::Fill fills[] = {platform::Image::Fill::Horizontal, platform::Image::Fill::Vertical,
                                           platform::Image::Fill::Radial};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = engine.CreateObject("Fill", gallery);
        o->localPosition = {120.f + 160.f * static_cast<float>(i), 460, 0};
        auto* image = o->AddComponent<platform::Image>();
        image->picture = i == 2 ? "circle" : "roundrect";
        image->color = {0.3f, 0.8f, 0.4f, 1};
        image->size = {120, 120};
        image->fill = fills[i];
        image->SetFillAmount(0.6f);
    }
    GameObject* text = engine.CreateObject("Text", gallery);
    text->localPosition = {900, 460, 0};
    auto* label = text->AddComponent<platform::TextLabel>();
    label->rich = true;
    label->text = "<b>Bold</b> <i>italic</i> <color=#ff6060>red</color> <size=36>big</size> "
                  "\xF0\x9F\xAA\x99 3 and a line that wraps inside its box";
    label->size = {420, 120};
    label->align = platform::TextAlign::Left;
    label->fontSize = 26;

    GameObject* burst = engine.CreateObject("Burst");
    burst->localPosition = {-5, -2.5f, 0};
    auto* effect = burst->AddComponent<platform::ParticleEffect>();
    effect->color = {1, 0.8f, 0.2f, 1};
    effect->burstCount = 16;
    GameObject* unit = engine.CreateObject("Unit");
    unit->localPosition = {1, -2.5f, 0};
    auto* sprite = unit->AddComponent<platform::Sprite>();
    sprite->picture = "\xF0\x9F\xA7\x9D";
    sprite->size = {2, 2};
    auto* animator = unit->AddComponent<platform::Animator>();
    GameObject* still = engine.CreateObject("Still");
    still->localPosition = {4, -2.5f, 0};
    still->AddComponent<platform::Sprite>()->picture = "\xF0\x9F\xA7\x9D";
    still->GetComponent<platform::Sprite>()->size = {2, 2};
    still->GetComponent<platform::Sprite>()->flipX = true;
    still->AddComponent<platform::Material>()->SetFloat("_Thickness", 0.06f);  // selected: outlined

    Open();
    Frames(1);
    effect->Play();
    animator->SetTrigger("DoDamageRight");
    Frames(10);
    const auto shot = test::ScratchFolder("tavrinel-sdl-test") / "gallery.png";
    std::string why;
    ASSERT_TRUE(sdl->SaveScreenshot(shot, why)) << why;
    const Picture picture = SdlBackend::LoadPicture(shot);
    ASSERT_FALSE(picture.Empty());
    const Rgb background = At(picture, 2, 2);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        // The ring is hollow: look on its edge.
        const int x = static_cast<int>(centres[i].x) + (i == 3 ? 44 : 0);
        EXPECT_FALSE(Near(At(picture, x, 720 - static_cast<int>(centres[i].y)), background)) << pictures[i];
    }
    // Mid-lunge the attacker stands to the right of where it rests (world x 1 is 712 pixels).
    int rightmost = 0;
    for (int x = 640; x < 900; ++x)
        if (!Near(At(picture, x, 540), background)) rightmost = x;
    EXPECT_GT(rightmost, 712 + 72 + 10);
    // The outlined unit (world x 4 is 928 pixels, y -2.5 is 540 from the top) has a golden rim.
    int rim = 0;
    for (int y = 460; y < 620; ++y)
        for (int x = 848; x < 1008; ++x) rim += Near(At(picture, x, y), (Rgb{255, 219, 89}));
    EXPECT_GT(rim, 100);
}

TEST_F(SdlBackendTest, TheWindowTakesOverLinksAndHandsThemBackWhenItCloses) {
    backend::SdlOptions options;
    Open(options);
    EXPECT_NE(dynamic_cast<backend::SdlLinkOpener*>(&platform::LinkOpener::Current()), nullptr);
    sdl.reset();
    EXPECT_NE(dynamic_cast<platform::RecordingLinkOpener*>(&platform::LinkOpener::Current()), nullptr);
    options.openLinks = false;
    Open(options);
    EXPECT_NE(dynamic_cast<platform::RecordingLinkOpener*>(&platform::LinkOpener::Current()), nullptr);
}

}  // namespace

#else

TEST(SdlBackend, NotBuilt) { GTEST_SKIP() << "built without the desktop backend"; }

#endif
