#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

// Sends the game's analytics events. Reach it through Instance(); with no instance nothing is sent:
//   if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent("Roll");
class AnalyticsManager : public platform::Component {
public:
    static AnalyticsManager* Instance() { return instance.Get(); }

    void Awake() override;

    void SendEvent(std::string_view eventName);
    // One parameter named like the event; nothing in the game sends this form.
    void SendEvent(std::string_view eventName, std::int64_t progress);

private:
    static inline platform::Ref<AnalyticsManager> instance;
};
