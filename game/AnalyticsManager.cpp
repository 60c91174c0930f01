/*
 * Forwards each event to whichever client is current at the time of the call, so a replaced client
 * receives the next event.
 */
#include "game/AnalyticsManager.h"

#include "game/AnalyticsClient.h"
#include "game/ServiceSingleton.h"

void AnalyticsManager::Awake() { ClaimInstance(instance, this); }

void AnalyticsManager::SendEvent(std::string_view eventName) { AnalyticsClient::Current().LogEvent(eventName); }

void AnalyticsManager::SendEvent(std::string_view eventName, std::int64_t progress) {
    AnalyticsClient::Current().LogEvent(eventName, eventName, progress);
}
