#pragma once

#include <string>

#include "platform/Component.h"

namespace Main_menu {

// The settings panel: a contact link, the way back to the main menu, and three switches that are
// only held (nothing plays music or vibrates yet).
class Settings : public platform::Component {
public:
    static constexpr int MainMenuSceneIndex = 0;

    std::string mailUrl = "mailto:support@tavrinel.example";

    bool Music() const { return music; }
    void SetMusic(bool value) { music = value; }
    bool Sound() const { return sound; }
    void SetSound(bool value) { sound = value; }
    bool Vibration() const { return vibration; }
    void SetVibration(bool value) { vibration = value; }

    void ContactUs();
    void BackToMenu();

private:
    bool music = false;
    bool sound = false;
    bool vibration = false;
};

}  // namespace Main_menu
