/*
 * Claims the shared instance on Awake; both SendEvent overloads discard their arguments.
 */
#include "frontend/AnalyticsManager.h"

#include "frontend/ServiceSingleton.h"

void AnalyticsManager::Awake() { ClaimInstance(instance, this); }

void AnalyticsManager::SendEvent(std::string_view) {}

void AnalyticsManager::SendEvent(std::string_view, std::int64_t) {}
