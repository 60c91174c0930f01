#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/AdvertisementManager.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"

namespace Battle::UI {

// The pop-up that shows a battle's result and leads out of the battle scene: back to the shop while
// hearts remain, otherwise through the reward panel to the main menu. The battle controller calls
// ShowPopup once, after it has updated the run counters. Built by BuildBattleOverlay
// (scenes/battle/BattleOverlay.h).
class MatchEnd : public platform::Component, public ILifeReward {
public:
    enum class Result : std::int32_t { Win = 0, Defeat = 1, Draw = 2 };

    struct EndImagePair {
        std::string banner;
        std::string emotion;
    };

    platform::Ref<platform::Image> trophies;  // fill = wins / 10
    platform::Ref<platform::Image> lives;     // fill = hearts / 5
    platform::Ref<platform::ParticleEffect> trophiesParticle;
    platform::Ref<platform::ParticleEffect> livesParticle;
    platform::Ref<platform::GameObject> general;
    platform::Ref<platform::GameObject> getRewardPanel;
    platform::Ref<platform::Image> banner;
    platform::Ref<platform::Image> emotion;
    EndImagePair victory;
    EndImagePair defeat;
    EndImagePair draw;
    platform::Ref<platform::GameObject> addLifeBtn;
    platform::Ref<platform::GameObject> continueBtn;
    // Come with the continue button: the battle in words, and the battle again from its start.
    platform::Ref<platform::GameObject> whatHappenedBtn;
    platform::Ref<platform::GameObject> watchAgainBtn;
    std::vector<platform::Ref<platform::GameObject>> toHide;
    // A battle watched again: its result is already counted and reported, and the extra heart is
    // offered only if it was on offer when the player chose to watch.
    bool watched = false;
    bool lifeOnOffer = false;

    void ShowPopup(Result matchResult);
    platform::Routine ShowPopupRoutine(Result matchResult);
    // Continue button.
    void EndBattleScene();
    // Watch again button: the battle from its start at normal speed, changing nothing of the run.
    void WatchAgain();
    // Add-life button.
    void WatchRewardedToGetLife();
    // Grants one heart; the advert hooks call it when the reward is earned.
    void AddLife() override;

private:
    void ShowContinueBtn();
    void ShowAddLifeBtn();
    void HideHpText();
};

}  // namespace Battle::UI
