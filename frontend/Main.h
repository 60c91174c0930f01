#pragma once

#include "platform/Component.h"

namespace Main_menu {

// The main menu's play button.
class Main : public platform::Component {
public:
    static constexpr int ShopSceneIndex = 1;

    void StartGame();
};

}  // namespace Main_menu
