/*
 * The first Awake initialises the SDK and activates from its callback; later ones activate
 * directly.
 */
#include "frontend/SocialSdkManager.h"

#include "game/ServiceSingleton.h"
#include "frontend/SocialSdk.h"

void SocialSdkManager::Awake() {
    ClaimInstance(instance, this);
    auto& sdk = SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        sdk.Init([&sdk] { sdk.ActivateApp(); });
    }
}
