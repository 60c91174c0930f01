#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/TextLabel.h"

// The end-of-run panel: counts up a fixed display reward when it opens and leads back to the main
// menu. It credits nothing; the get-coins button has no operation.
class GetRewardPanel : public platform::Component {
public:
    static constexpr double RewardAmount = 958;

    platform::Ref<platform::TextLabel> rewardAmountText;
    platform::Ref<platform::GameObject> getCoinsBtn;
    platform::Ref<platform::GameObject> continueBtn;

    void OnEnable() override;
    // Continue button.
    void OnClick_Continue();

private:
    void ShowButtons();
    platform::Routine ShineLater();

    bool counted = false;
};
