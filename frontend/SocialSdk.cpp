/*
 * Logs each call and keeps its state in one function-local static object.
 */
#include "frontend/SocialSdk.h"

#include "platform/Log.h"

SocialSdk& SocialSdk::Current() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    // Set before the callback, which can therefore already see IsInitialized() return true.
    initialized = true;
    platform::Debug::Log("Social SDK initialised");
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    ++activations;
    platform::Debug::Log("Social SDK: app activation");
}
