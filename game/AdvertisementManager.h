#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

enum class AdvertisementType : std::int32_t { AdditionalLife = 0 };

// What grants a rewarded extra life: the match-end pop-up implements it, so the adverts need not
// know the battle.
class ILifeReward {
public:
    virtual ~ILifeReward() = default;
    virtual void AddLife() = 0;
};

// The rewarded-video hooks. No advert network is attached, so a requested reward is granted at once;
// the On... hooks are where a network's callbacks would land.
class AdvertisementManager : public platform::Component {
public:
    static AdvertisementManager* instance() { return current.Get(); }

    void Awake() override;

    bool IsVideoAvailable() const { return false; }
    // Grants the extra heart at once on the scene's match-end pop-up.
    void ShowRewardedAdToGetLife();
    void RewardedVideoAdEnded();
    void OnRewardedVideoStarted() { isVideoWasClicked = false; }
    void OnRewardedVideoClicked() { isVideoWasClicked = true; }
    void OnRewardedVideoWatched() {}

    bool IsVideoWasClicked() const { return isVideoWasClicked; }

private:
    static inline platform::Ref<AdvertisementManager> current;
    AdvertisementType advertisementType = AdvertisementType::AdditionalLife;
    bool isVideoWasClicked = false;
};
