// A shop turn and a battle of the real game, played through the desktop window with scripted pointer
// input: press Play, step through and skip the first-run coach, tap an offer for its detail card,
// drag a unit from the shop into the team, open the menu and its settings and go on, press Battle,
// tap the battle until the match ends. Positions come from the scene objects, so a new layout does
// not break the test.
#include <gtest/gtest.h>

#ifdef TAVRINEL_HAS_SDL

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "backend/sdl/InputScript.h"
#include "backend/sdl/SdlBackend.h"
#include "model/RunState.h"
#include "platform/Camera.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "game/CoinManager.h"
#include "tests/common/ScratchFolder.h"
#include "tests/common/TestWorld.h"

namespace {

using backend::SdlBackend;
using platform::GameObject;
using platform::Vec2;

const GameObject* FindActive(const GameObject& object, std::string_view name) {
    if (!object.activeSelf()) return nullptr;
    if (object.name == name) return &object;
    for (const auto& child : object.Children())
        if (const GameObject* found = FindActive(*child, name)) return found;
    return nullptr;
}

class SdlGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!SdlBackend::Available(why)) GTEST_SKIP() << "no window here: " << why;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterGameScenes(world.engine());
        world.engine().LoadScene("MainMenu");
        backend::SdlOptions options;
        options.openLinks = false;
        sdl = std::make_unique<SdlBackend>(world.engine(), options);
        ASSERT_TRUE(sdl->Open(why)) << why;
        shots = test::ScratchFolder("tavrinel-sdl-test");
    }

    const GameObject* Find(std::string_view name) {
        for (const auto& root : world.engine().Roots())
            if (const GameObject* found = FindActive(*root, name)) return found;
        return nullptr;
    }
    // Where an object shows on the screen, for objects on a canvas and in the world alike.
    Vec2 OnScreen(const GameObject& object) const {
        for (const GameObject* o = &object; o; o = o->Parent())
            if (o->GetComponent<platform::Canvas>()) return object.Position().XY();
        return platform::Camera::Main()->WorldToScreen(object.Position());
    }
    void Play(const std::string& script) { ASSERT_EQ(sdl->Run(backend::InputScript::Parse(script), true), 0); }
    // Waits in steps of a tenth of a second until `done` or `seconds` have passed.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            Play("wait 0.1");
        }
        return done();
    }
    std::filesystem::path Shot(const std::string& name) {
        const auto file = shots / name;
        std::string why;
        EXPECT_TRUE(sdl->SaveScreenshot(file, why)) << why;
        return file;
    }

    test::TestWorld world;
    std::unique_ptr<SdlBackend> sdl;
    std::filesystem::path shots;
};

TEST_F(SdlGameTest, AShopTurnAndABattlePlayedWithThePointer) {
    Play("wait 0.5");
    const GameObject* play = Find("PlayButton");
    ASSERT_NE(play, nullptr);
    const Vec2 at = OnScreen(*play);
    Play(fmt::format("tap {} {}", at.x, at.y));
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Menu"; }, 3));
    Play("wait 1.5");  // the turn-start casts settle

    // The first-run coach: a step on, then skipped.
    const GameObject* next = Find("CoachNext");
    ASSERT_NE(next, nullptr) << "a first visit shows the coach";
    Play(fmt::format("tap {} {}\nwait 0.2", OnScreen(*next).x, OnScreen(*next).y));
    const GameObject* skip = Find("CoachSkip");
    ASSERT_NE(skip, nullptr);
    Play(fmt::format("tap {} {}\nwait 0.2", OnScreen(*skip).x, OnScreen(*skip).y));
    EXPECT_EQ(Find("Coach"), nullptr);

    // The first unit on offer and the first team cell.
    const GameObject* shopRow = Find("UnitShopRow");
    const GameObject* teamRow = Find("TeamRow");
    ASSERT_TRUE(shopRow && teamRow);

    // A tap on the last offer shows its detail card beside the rows.
    const Vec2 lastOffer = OnScreen(*shopRow->Children().back());
    Play(fmt::format("tap {} {}\nwait 0.3", lastOffer.x, lastOffer.y));
    EXPECT_NE(Find("SkillPopUpShop"), nullptr);
    const auto detailShot = Shot("game-detail.png");
    const Vec2 offer = OnScreen(*shopRow->Children().front());
    const Vec2 cell = OnScreen(*teamRow->Children().front());
    const int coins = Storage::Run().coinCount;
    Play(fmt::format("press {} {}\nmove {} {}\nmove {} {}", offer.x, offer.y, (offer.x + cell.x) / 2, (offer.y + cell.y) / 2,
                     cell.x, cell.y - 20));
    const auto dragShot = Shot("game-drag.png");
    Play(fmt::format("move {} {}\nrelease {} {}\nwait 1", cell.x, cell.y, cell.x, cell.y));
    EXPECT_EQ(Storage::Run().coinCount, coins - 3);  // the drop bought the unit

    // The menu: open it, look at the settings, close them and go on; the shop stood still meanwhile.
    auto tapOn = [&](std::string_view name) {
        const GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Vec2 on = OnScreen(*object);
        Play(fmt::format("tap {} {}\nwait 0.3", on.x, on.y));
    };
    tapOn("MenuButton");
    ASSERT_NE(Find("MenuPanel"), nullptr);
    EXPECT_EQ(world.engine().clock.timeScale, 0);
    tapOn("SettingsButton");
    const auto menuShot = Shot("game-menu-settings.png");
    tapOn("CloseButton");
    EXPECT_EQ(Find("SettingsPanel"), nullptr);
    tapOn("ResumeButton");
    EXPECT_EQ(Find("MenuPanel"), nullptr);
    EXPECT_EQ(world.engine().clock.timeScale, 1);

    const GameObject* battle = Find("BattleButton");
    ASSERT_NE(battle, nullptr) << "the battle button shows once the team has a unit";
    const Vec2 battleAt = OnScreen(*battle);
    const int turn = Storage::Run().playerInfo.timeCount;
    Play(fmt::format("tap {} {}", battleAt.x, battleAt.y));
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Battle"; }, 5));
    Play("wait 0.5");
    const auto battleShot = Shot("game-battle.png");

    // Taps on the battle play the turns, one a tap, until the pop-up offers to go on.
    EXPECT_TRUE(WaitFor(
        [&] {
            Play("tap 640 500");
            return world.log().Contains("END") && Find("ContinueButton");
        },
        90));
    Play("wait 1");
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, turn + 1);
    const auto endShot = Shot("game-end.png");

    for (const auto& file : {dragShot, menuShot, battleShot, endShot}) {
        const backend::Picture picture = SdlBackend::LoadPicture(file);
        ASSERT_EQ(picture.width, 1280) << file;
        // Something is drawn: the picture is not one flat colour.
        int changes = 0;
        for (int x = 1; x < picture.width; ++x) changes += picture.At(x, 360) != picture.At(x - 1, 360);
        for (int y = 1; y < picture.height; ++y) changes += picture.At(640, y) != picture.At(640, y - 1);
        EXPECT_GT(changes, 10) << file;
    }
}

// Abandoning a run from the menu, which stops the scene's clock, leaves the next run's clock
// running: its first battle starts as one does without the abandon.
TEST_F(SdlGameTest, AfterAnAbandonedRunTheNextRunsBattleStarts) {
    const auto tapOn = [&](std::string_view name) {
        const GameObject* object = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (object = Find(name)) != nullptr; }, 3)) << name;
        Play(fmt::format("wait 0.3\ntap {} {}\nwait 0.3", OnScreen(*object).x, OnScreen(*object).y));
    };
    Play("wait 0.5");
    tapOn("PlayButton");
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Menu"; }, 3));
    tapOn("CoachSkip");
    tapOn("MenuButton");
    tapOn("AbandonButton");
    tapOn("AbandonYesButton");
    tapOn("ContinueButton");  // the run summary's
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "MainMenu"; }, 3));
    EXPECT_EQ(world.engine().clock.timeScale, 1);

    tapOn("PlayButton");
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Menu"; }, 3));
    Play("wait 1.5");  // the turn-start casts settle
    const GameObject* shopRow = Find("UnitShopRow");
    const GameObject* teamRow = Find("TeamRow");
    ASSERT_TRUE(shopRow && teamRow);
    const Vec2 offer = OnScreen(*shopRow->Children().front()), cell = OnScreen(*teamRow->Children().front());
    Play(fmt::format("drag {} {} {} {} 0.4\nwait 1", offer.x, offer.y, cell.x, cell.y));
    tapOn("BattleButton");
    EXPECT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Battle"; }, 10));
}

// Whether `a` and `b` look the same: each pixel of one is close to the other's at the same place
// or one pixel off (an edge exactly on pixel centres may round either way in a kept picture).
// A part left unpainted shows as pixels with nothing like them nearby.
int PixelsUnlike(const backend::Picture& a, const backend::Picture& b) {
    const auto near = [](std::uint32_t p, std::uint32_t q) {
        for (int shift : {8, 16, 24})
            if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)) > 16) return false;
        return true;
    };
    int unlike = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    found = bx >= 0 && by >= 0 && bx < b.width && by < b.height && near(a.At(x, y), b.At(bx, by));
                }
            unlike += !found;
        }
    return unlike;
}

// Painting only what changed since the last frame looks like painting every frame whole: every
// few frames through the menu, a shop turn with a drag and a battle at fast speed with its camera
// shakes, the screen as it was painted is compared with the same list painted whole. In a window
// that letterboxes the screen at an uneven scale, where rounding at the edges of what is painted
// again would show.
TEST_F(SdlGameTest, PaintingOnlyWhatChangedLooksLikePaintingEveryFrameWhole) {
    sdl->SetWindowSize(915, 412);
    int checked = 0;
    const auto compare = [&] {
        const backend::Picture kept = sdl->ReadScreen(), whole = sdl->ReadScreen(true);
        ASSERT_EQ(kept.width, 915);
        ASSERT_EQ(whole.width, 915);
        // A few lone pixels on edges may differ; a part not painted again would be many.
        EXPECT_LT(PixelsUnlike(kept, whole) + PixelsUnlike(whole, kept), 8) << "screen " << checked << " in " << world.engine().ActiveScene();
        ++checked;
    };
    // Every fifth frame for `seconds`.
    const auto watch = [&](double seconds) {
        for (double t = 0; t < seconds; t += 5 / 60.0) {
            Play("wait 0.0833");
            compare();
        }
    };
    const auto tap = [&](std::string_view name) {
        const GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        Play(fmt::format("tap {} {}", OnScreen(*object).x, OnScreen(*object).y));
    };
    watch(0.5);
    tap("PlayButton");
    watch(2);
    tap("CoachSkip");
    watch(0.5);
    const GameObject* shopRow = Find("UnitShopRow");
    const GameObject* teamRow = Find("TeamRow");
    ASSERT_TRUE(shopRow && teamRow);
    const Vec2 offer = OnScreen(*shopRow->Children().front()), cell = OnScreen(*teamRow->Children().front());
    Play(fmt::format("press {} {}", offer.x, offer.y));
    for (int i = 1; i <= 6; ++i) {
        const Vec2 p = offer + (cell - offer) * (static_cast<float>(i) / 6);
        Play(fmt::format("move {} {}", p.x, p.y));
        compare();
    }
    Play(fmt::format("release {} {}", cell.x, cell.y));
    watch(1);
    tap("BattleButton");
    ASSERT_TRUE(WaitFor([&] { return world.engine().ActiveScene() == "Battle"; }, 5));
    watch(1);
    tap("SpeedToggle");
    tap("AutoplayToggle");
    watch(4);
}

}  // namespace

#endif
