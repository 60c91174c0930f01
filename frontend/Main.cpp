#include "frontend/Main.h"

#include "game/AnalyticsManager.h"
#include "game/DailyRun.h"
#include "platform/Engine.h"

namespace Main_menu {

void Main::Start() {
    if (auto* label = dailyLine.Get()) label->SetText(Game::DailyRun::ButtonLine(Game::DailyRun::Today()));
}

void Main::StartDailyRun() {
    Game::DailyRun::Begin(Game::DailyRun::Today());
    gameObject().engine().LoadScene(ShopSceneIndex);
}

void Main::StartGame() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent("OnClick_MenuPlay");
    gameObject().engine().LoadScene(ShopSceneIndex);
}

}  // namespace Main_menu
