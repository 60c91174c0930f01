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
#include "model/PlayerInfo.h"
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
    const int coins = CoinManager::Count;
    Play(fmt::format("press {} {}\nmove {} {}\nmove {} {}", offer.x, offer.y, (offer.x + cell.x) / 2, (offer.y + cell.y) / 2,
                     cell.x, cell.y - 20));
    const auto dragShot = Shot("game-drag.png");
    Play(fmt::format("move {} {}\nrelease {} {}\nwait 1", cell.x, cell.y, cell.x, cell.y));
    EXPECT_EQ(CoinManager::Count, coins - 3);  // the drop bought the unit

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
    const int turn = Storage::PlayerInfo::timeCount;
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
    EXPECT_EQ(Storage::PlayerInfo::timeCount, turn + 1);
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

}  // namespace

#endif
