#pragma once

#include <memory>

#include "game/AnalyticsClient.h"
#include "game/MainThreadQueue.h"
#include "platform/BackgroundTask.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// Starts the analytics client: its dependency check runs once on a background thread, and the answer
// is handled on the main thread in Update, which switches collection on when all is available.
class AnalyticsBackendManager : public platform::Component {
public:
    using DependencyStatus = AnalyticsClient::DependencyStatus;

    static AnalyticsBackendManager* Instance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    // Once the answer is handled, or when this copy never asked.
    bool Resting() const override { return !checkStartedThisFrame && (answered || !checker.Started()); }
    void OnDestroy() override;

    DependencyStatus GetDependencyStatus() const { return dependencyStatus; }
    bool CheckAnswered() const { return answered; }
    // Blocks until the background check has posted its answer (handled by the next Update). Lets a
    // test wait for the thread without counting frames.
    void WaitForCheck();

private:
    void InitializeAnalyticsBackend();

    static inline platform::Ref<AnalyticsBackendManager> instance;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool answered = false;
    bool checkStartedThisFrame = false;
    std::shared_ptr<MainThreadQueue<DependencyStatus>> answers = std::make_shared<MainThreadQueue<DependencyStatus>>();
    std::shared_ptr<AnalyticsClient> client;  // the one being checked
    platform::BackgroundTask checker;
};
