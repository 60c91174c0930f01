#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Log.h"

// The analytics service client of this build: a local layer with no network. Every event becomes one
// JSON line {"name", "time", "run"} handed to a sink: a file in the user's data folder for the game,
// a capture for tests. Lines are flushed one by one, so a game that quits mid-run loses none.
//
// The process-wide client writes nowhere until the app sets one, so tests stay off the disk:
//   AnalyticsClient::SetCurrent(AnalyticsClient::ForUserDataFolder());
class AnalyticsClient {
public:
    enum class DependencyStatus : std::int32_t {
        Available = 0,
        UnavailableDisabled = 1,
        UnavailableInvalid = 2,
        UnavailableMissing = 3,
        UnavailablePermission = 4,
        UnavailableUpdateRequired = 5,
        UnavailableUpdating = 6,
        UnavailableOther = 7,
    };
    using DependencyCheck = std::function<DependencyStatus()>;

    // `check` may run on another thread; it must not touch `sink`.
    AnalyticsClient(std::shared_ptr<platform::LogSink> sink, DependencyCheck check);

    // Appends to <data folder>/analytics.jsonl; the dependency check makes the folder.
    static std::shared_ptr<AnalyticsClient> ForFile(std::filesystem::path file);
    // $XDG_DATA_HOME/tavrinel, else $HOME/.local/share/tavrinel; empty when neither is set.
    static std::filesystem::path UserDataFolder();
    static std::shared_ptr<AnalyticsClient> ForUserDataFolder();

    static AnalyticsClient& Current();
    static std::shared_ptr<AnalyticsClient> CurrentShared();
    // nullptr goes back to a client that writes nowhere.
    static void SetCurrent(std::shared_ptr<AnalyticsClient> client);

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value);

    // Checks, and where it can fixes, what the client needs. Blocking; safe on a background thread.
    DependencyStatus CheckAndFixDependencies() const;

    // Collection is on by default, so events sent before the check answers are kept.
    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
    bool CollectionEnabled() const { return collectionEnabled; }

    // Tells this launch's events apart from other launches' in the same file.
    const std::string& RunId() const { return runId; }

private:
    void Write(std::string line);
    bool Collecting() const { return collectionEnabled && sink; }

    std::shared_ptr<platform::LogSink> sink;
    DependencyCheck check;
    std::string runId;
    bool collectionEnabled = true;
};

std::string_view ToString(AnalyticsClient::DependencyStatus status);
