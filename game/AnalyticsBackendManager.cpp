#include "game/AnalyticsBackendManager.h"

#include <fmt/format.h>

#include <utility>

#include "game/ServiceSingleton.h"
#include "platform/Log.h"

void AnalyticsBackendManager::Awake() { ClaimInstance(instance, this); }

void AnalyticsBackendManager::Start() {
    // A duplicate still gets its first frame before it is removed; only the instance checks.
    if (instance.Get() != this || checker.Started()) return;
    // The thread owns what it uses, so nothing it touches can go away under it.
    client = AnalyticsClient::CurrentShared();
    checker.Start([answers = answers, client = client] { answers->Post(client->CheckAndFixDependencies()); });
    checkStartedThisFrame = true;
}

void AnalyticsBackendManager::Update() {
    // The answer is never handled in the frame the check began, so the frame it lands on does not
    // depend on how fast the thread was (or on whether there was a thread at all).
    if (std::exchange(checkStartedThisFrame, false)) return;
    if (answered || !checker.Started()) return;  // there is one check, so one answer
    // The answer is handled on the tick after the check began, however fast the thread was: while
    // it is awaited this manager is not resting, and ticks stepped instead of passed over must not
    // depend on a thread's speed.
    checker.Wait();
    answers->Drain([this](DependencyStatus status) {
        answered = true;
        dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            InitializeAnalyticsBackend();
        } else {
            platform::Debug::LogError(
                fmt::format("Could not resolve all analytics dependencies: {}", ToString(status)));
        }
    });
}

void AnalyticsBackendManager::WaitForCheck() { checker.Wait(); }

void AnalyticsBackendManager::OnDestroy() { checker.Wait(); }

void AnalyticsBackendManager::InitializeAnalyticsBackend() {
    platform::Debug::Log("Enabling data collection.");
    client->SetAnalyticsCollectionEnabled(true);
}
