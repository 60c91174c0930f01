#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

// The interstitial hooks. No advert network is attached, so showing one only logs the request.
class InterstitialsManager : public platform::Component {
public:
    static InterstitialsManager* instance() { return current.Get(); }

    // Scaled seconds since the service was made or the last rewarded video; nothing reads it.
    double Timer() const;

    void Awake() override;

    void ShowInterstitial(std::string_view plac);
    void OnInterstitialVideoStarted() { isVideoWasClicked = false; }
    void OnInterstitialVideoClicked() { isVideoWasClicked = true; }
    void OnRewardedVideoWatched();
    void OnInterstitialVideoAvailable() {}
    void OnInterstitialVideoNotAvailable() {}
    void OnInterstitialVideoWatched() {}

    bool IsVideoWasClicked() const { return isVideoWasClicked; }

private:
    static inline platform::Ref<InterstitialsManager> current;
    bool isVideoWasClicked = false;
    double rewardedAt = 0;  // scaled clock time
    std::string placement;
};
