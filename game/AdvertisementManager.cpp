/*
 * Grants the rewarded extra life to the ILifeReward found by a scene search at the moment of the
 * grant, so no pointer to the pop-up is held here. The end-of-video hook grants it the same way,
 * then restarts the interstitial timer.
 */
#include "game/AdvertisementManager.h"

#include "game/InterstitialsManager.h"
#include "game/ServiceSingleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
void AddLifeOnMatchEnd(platform::Engine& engine) {
    // With no ILifeReward in the scene, the grant is silently dropped.
    if (auto* matchEnd = engine.FindObjectOfType<ILifeReward>()) matchEnd->AddLife();
}
}  // namespace

void AdvertisementManager::Awake() { ClaimInstance(current, this); }

void AdvertisementManager::ShowRewardedAdToGetLife() {
    platform::Debug::Log("Rewarded advert for an extra life: no advert network, reward granted at once");
    AddLifeOnMatchEnd(gameObject().engine());
}

void AdvertisementManager::RewardedVideoAdEnded() {
    if (advertisementType == AdvertisementType::AdditionalLife) AddLifeOnMatchEnd(gameObject().engine());
    if (auto* interstitials = InterstitialsManager::instance()) interstitials->OnRewardedVideoWatched();
}
