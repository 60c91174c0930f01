/*
 * Plays the end-of-run reward display. OnEnable counts the run, starts the label animation and
 * hands it a callback that pops in both buttons through ShowButtons. ShineLater runs beside it on
 * its own timer and then starts the shine on the coins button.
 */
#include "battle/GetRewardPanel.h"

#include "game/GameAnims.h"
#include "game/ShiningAnimation.h"
#include "model/Numbers.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Tween.h"

namespace {
void PopIn(platform::GameObject* button) {
    if (!button) return;
    // Shrunk to nothing before activation, so the button does not flash at full size.
    button->localScale = {0, 0, 0};
    button->SetActive(true);
    const platform::Ref<platform::GameObject> target = button;
    // Grows past full size to 1.1, then settles at 1. The Ref covers a button destroyed between
    // the two tweens.
    platform::Tween::Scale(button, 1.1f, 0.5f).OnComplete([target] {
        if (auto* object = target.Get()) platform::Tween::Scale(object, 1.f, 0.5f);
    });
}
}  // namespace

void GetRewardPanel::OnEnable() {
    if (!counted) {
        // The panel opens once per finished run; the rating prompt reads this count.
        counted = true;
        auto& preferences = platform::Preferences::Current();
        // A count already at the top of the range stays there.
        preferences.SetInt("levelCount", SaturatingAdd(preferences.GetInt("levelCount"), 1));
    }
    // The callback may outlive the panel, so it holds a Ref and checks it.
    const platform::Ref<GetRewardPanel> self = this;
    GameAnims::lerpTextLabel(
        nullptr, 0, RewardAmount, 0,
        [self] {
            if (auto* panel = self.Get()) panel->ShowButtons();
        },
        1, rewardAmountText.Get());
    StartRoutine(ShineLater());
}

platform::Routine GetRewardPanel::ShineLater() {
    co_await platform::WaitSeconds{1.5};
    if (auto* button = getCoinsBtn.Get())
        if (auto* shine = button->GetComponent<ShiningAnimation>()) shine->StartAnimation();
}

void GetRewardPanel::ShowButtons() {
    PopIn(getCoinsBtn.Get());
    PopIn(continueBtn.Get());
}

void GetRewardPanel::OnClick_Continue() { gameObject().engine().LoadScene("MainMenu"); }
