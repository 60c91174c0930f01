#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

// The interstitial hooks. No advert network is attached, so showing one only logs the request.
class InterstitialsManager : public platform::Component {
public:
    static InterstitialsManager* instance() { return current.Get(); }

    // Scaled seconds since the last rewarded video; nothing reads it.
    float timer = 0;

    void Awake() override;
    void Update() override;

    void ShowInterstitial(std::string_view plac);
    void OnInterstitialVideoStarted() { isVideoWasClicked = false; }
    void OnInterstitialVideoClicked() { isVideoWasClicked = true; }
    void OnRewardedVideoWatched() { timer = 0; }
    void OnInterstitialVideoAvailable() {}
    void OnInterstitialVideoNotAvailable() {}
    void OnInterstitialVideoWatched() {}

    bool IsVideoWasClicked() const { return isVideoWasClicked; }

private:
    static inline platform::Ref<InterstitialsManager> current;
    bool isVideoWasClicked = false;
    std::string placement;
};
