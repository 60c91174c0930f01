/*
 * Tests the main menu's play button, mail link and settings switches on components made by hand,
 * without loading the menu's scene. Calls go straight to the component methods, and the effects
 * are read from recorders for events, links, sound and vibration. Scene changes need a frame to
 * take effect, whereas switches act at once, so the switch test runs no frames.
 */
#include <gtest/gtest.h>

#include "frontend/Main.h"
#include "frontend/Settings.h"
#include "game/AnalyticsManager.h"
#include "game/AudioManager.h"
#include "game/PlayerSettings.h"
#include "platform/Audio.h"
#include "tests/common/FrontendTest.h"

namespace {

class MainMenuControlsTest : public test::FrontendTest {};

TEST_F(MainMenuControlsTest, PlayReportsTheClickThenLoadsTheShop) {
    engine().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    auto* main = engine().CreateObject("Main")->AddComponent<Main_menu::Main>();
    main->StartGame();
    EXPECT_EQ(Events(), std::vector<std::string>{"OnClick_MenuPlay"});
    // The click is reported at once but the scene is still the empty start state; the change waits
    // for the next frame.
    EXPECT_EQ(engine().ActiveScene(), "");
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
    EXPECT_EQ(engine().ActiveSceneIndex(), 1);
}

TEST_F(MainMenuControlsTest, SettingsOpenTheMailLinkAndGoBackToTheMenu) {
    auto* settings = engine().CreateObject("Settings")->AddComponent<Main_menu::Settings>();
    settings->mailUrl = "mailto:help@example.org";
    settings->ContactUs();
    EXPECT_EQ(links->opened, std::vector<std::string>{"mailto:help@example.org"});
    settings->BackToMenu();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
}

// The switches start on, are kept in the preferences, and act: Sound gates every sound effect,
// Music loops quietly while on, Vibration buzzes where the device can.
TEST_F(MainMenuControlsTest, TheSwitchesStartOnAreStoredAndAct) {
    // Takes the place of the device's vibrator and lists each buzz it is asked for.
    auto vibrator = std::make_shared<platform::RecordingVibrator>();
    platform::Vibrator::SetCurrent(vibrator);
    platform::GameObject* object = engine().CreateObject("Audio");
    {
        // Keeps the clip names ahead of the manager's start: the music is expected to be playing
        // soon after the scope closes, without a frame in between.
        platform::Engine::BuildScope scope(engine());
        object->AddComponent<platform::AudioSource>();
        auto* manager = object->AddComponent<AudioManager>();
        manager->punchSfx = "punch";
        manager->music = "tavern";
    }
    auto* settings = engine().CreateObject("Settings")->AddComponent<Main_menu::Settings>();
    EXPECT_TRUE(settings->Sound());
    EXPECT_TRUE(settings->Music());
    EXPECT_TRUE(settings->Vibration());
    EXPECT_EQ(audio->music.clip, "tavern");
    EXPECT_LT(audio->music.volume, 0.5f);  // under everything else

    AudioManager::Instance()->PlayPunchSfx();
    Game::PlayerSettings::Buzz(30);
    EXPECT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(vibrator->buzzes, std::vector<int>{30});

    settings->SetSound(false);
    settings->SetMusic(false);
    settings->SetVibration(false);
    AudioManager::Instance()->PlayPunchSfx();
    Game::PlayerSettings::Buzz(30);
    // Still the one effect from before the switch went off, so the second call was dropped.
    EXPECT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(audio->music.clip, "");
    EXPECT_EQ(vibrator->buzzes.size(), 1u);
    for (const char* key : {Game::PlayerSettings::SoundKey, Game::PlayerSettings::MusicKey, Game::PlayerSettings::VibrationKey}) {
        // HasKey tells a stored 0 from a key that was never written.
        EXPECT_TRUE(world.preferences().HasKey(key)) << key;
        EXPECT_EQ(world.preferences().GetInt(key), 0) << key;
    }
    // Switching music back on starts the same clip again without a new manager or scene.
    settings->SetMusic(true);
    EXPECT_EQ(audio->music.clip, "tavern");
    // The vibrator is process-wide and TestWorld does not reset it, so the recorder is taken out
    // here before the next test.
    platform::Vibrator::SetCurrent(nullptr);
}

}  // namespace
