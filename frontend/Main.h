#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

namespace Main_menu {

// The main menu's play and daily run buttons.
class Main : public platform::Component {
public:
    static constexpr int ShopSceneIndex = 1;

    platform::Ref<platform::TextLabel> dailyLine;  // the day and how its run went

    void Start() override;
    void StartGame();
    // The run of the day (Game::DailyRun), counted or practice.
    void StartDailyRun();
};

}  // namespace Main_menu
