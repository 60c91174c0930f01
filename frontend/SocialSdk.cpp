/*
 * Keeps one SDK object, built on first use, and registers its reset during static initialisation.
 */
#include "frontend/SocialSdk.h"

#include "model/ProcessState.h"
#include "platform/Log.h"

namespace {
[[maybe_unused]] const bool registered =
    (Storage::ProcessState::Register("SocialSdk", [] { SocialSdk::Current().Reset(); }), true);
}

SocialSdk& SocialSdk::Current() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    // Set before the callback runs, so code called from it already sees IsInitialized as true.
    initialized = true;
    platform::Debug::Log("Social SDK initialised");
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    ++activations;
    platform::Debug::Log("Social SDK: app activation");
}
