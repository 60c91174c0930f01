#pragma once

#include <functional>

// The social network SDK of this build: a local layer with no network that logs what it is asked to
// do. Process-wide; every test starts from a fresh one (Reset).
class SocialSdk {
public:
    static SocialSdk& Current();

    bool IsInitialized() const { return initialized; }
    // Completes at once; `onInitComplete` runs before Init returns.
    void Init(const std::function<void()>& onInitComplete);
    void ActivateApp();

    int Activations() const { return activations; }
    void Reset() { *this = SocialSdk(); }

private:
    bool initialized = false;
    int activations = 0;
};
