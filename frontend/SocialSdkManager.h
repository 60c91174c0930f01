#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

// Starts the social SDK and reports an app activation on every creation, a duplicate's included
// (the duplicate then removes itself like any other service copy).
class SocialSdkManager : public platform::Component {
public:
    static SocialSdkManager* Instance() { return instance.Get(); }

    void Awake() override;

private:
    static inline platform::Ref<SocialSdkManager> instance;
};
