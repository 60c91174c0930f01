/*
 * Reports the play click if an analytics instance exists, then loads the shop scene.
 */
#include "frontend/Main.h"

#include "game/AnalyticsManager.h"
#include "platform/Engine.h"

namespace Main_menu {

void Main::StartGame() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent("OnClick_MenuPlay");
    gameObject().engine().LoadScene(ShopSceneIndex);
}

}  // namespace Main_menu
