/*
 * Logs interstitial requests and measures the time since the last rewarded video. The timer is a
 * stored clock reading subtracted on demand, so it needs no Update; Awake takes the first reading.
 */
#include "game/InterstitialsManager.h"

#include <fmt/format.h>

#include "game/ServiceSingleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"

void InterstitialsManager::Awake() {
    ClaimInstance(current, this);
    rewardedAt = gameObject().engine().clock.Time();
}

double InterstitialsManager::Timer() const { return gameObject().engine().clock.Time() - rewardedAt; }

void InterstitialsManager::OnRewardedVideoWatched() { rewardedAt = gameObject().engine().clock.Time(); }

void InterstitialsManager::ShowInterstitial(std::string_view plac) {
    platform::Debug::Log(fmt::format("Interstitial \"{}\": no advert network, nothing shown", plac));
}
