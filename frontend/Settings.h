#pragma once

#include <string>

#include "game/PlayerSettings.h"
#include "platform/Component.h"

namespace Main_menu {

// The settings panel: a contact link, the way back to the main menu, and the Sound, Music,
// Vibration and Reduce motion switches, which are the player's stored ones (Game::PlayerSettings).
class Settings : public platform::Component {
public:
    static constexpr int MainMenuSceneIndex = 0;

    std::string mailUrl = "mailto:support@tavrinel.example";

    bool Music() const { return Game::PlayerSettings::Music(); }
    void SetMusic(bool value) { Game::PlayerSettings::SetMusic(value); }
    bool Sound() const { return Game::PlayerSettings::Sound(); }
    void SetSound(bool value) { Game::PlayerSettings::SetSound(value); }
    bool Vibration() const { return Game::PlayerSettings::Vibration(); }
    void SetVibration(bool value) { Game::PlayerSettings::SetVibration(value); }
    bool ReduceMotion() const { return Game::PlayerSettings::ReduceMotion(); }
    void SetReduceMotion(bool value) { Game::PlayerSettings::SetReduceMotion(value); }

    void ContactUs();
    void BackToMenu();
};

}  // namespace Main_menu
