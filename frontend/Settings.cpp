/*
 * Opens the contact address through the platform's link opener and loads the main menu scene.
 */
#include "frontend/Settings.h"

#include "platform/Engine.h"
#include "platform/Links.h"

namespace Main_menu {

void Settings::ContactUs() { platform::LinkOpener::Current().Open(mailUrl); }

void Settings::BackToMenu() { gameObject().engine().LoadScene(MainMenuSceneIndex); }

}  // namespace Main_menu
