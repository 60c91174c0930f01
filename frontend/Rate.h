#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace Main_menu {

// The prompt that asks the player to rate the game after the 3rd and the 10th finished run
// ("levelCount"), until the player rates or refuses for good ("RatePressed").
class Rate : public platform::Component {
public:
    static constexpr const char* RatePressedKey = "RatePressed";
    static constexpr const char* LevelCountKey = "levelCount";

    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::GameObject> lovePartPanel;
    platform::Ref<platform::GameObject> ratePartPanel;
    // While this pop-up of the same screen is shown the prompt waits for it.
    platform::Ref<platform::GameObject> tierPanel;
    bool rateButtonPressed = false;
    std::string showReason;  // "session_3" or "session_10"

    void Start() override;

    void CheckForRatePanel();
    void DisplayPanel();
    bool IsRateButtonPressedBefore() const { return rateButtonPressed; }

    void OnClick_ShowRatePanel();
    void OnClick_HideLovePanel();
    void OnClick_Later();
    void OnClick_Rate();
    void OnClick_Never();
};

}  // namespace Main_menu
