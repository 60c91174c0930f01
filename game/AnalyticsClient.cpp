/*
 * Turns each game event into one JSON line and hands it to a sink, through a client that the whole
 * process can share. The factories pair a sink with a dependency check; a client built with a null
 * sink is valid but drops its events. Both LogEvent forms build their object in the same order and
 * end in Write, which passes the line to the sink. The file sink and the folder check each create
 * the folder on their own, so neither has to run before the other.
 */
#include "game/AnalyticsClient.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/LineFile.h"

namespace {

// Opens the file on the first line, after the dependency check has had its chance to make the folder.
class AppendingFileSink : public platform::LogSink {
public:
    // folder_ is declared before file_, so it is initialised while `file` is still whole; the move
    // comes second.
    explicit AppendingFileSink(std::filesystem::path file) : folder_(file.parent_path()), file_(std::move(file)) {}
    void Write(const platform::LogEntry& entry) override {
        if (!folderMade_) {
            std::error_code ignored;
            // A bare file name has an empty parent path, so there is nothing to create. The error
            // is dropped and the attempt is not repeated: Append runs either way.
            if (!folder_.empty()) std::filesystem::create_directories(folder_, ignored);
            folderMade_ = true;
        }
        file_.Append(entry.text);
    }

private:
    std::filesystem::path folder_;
    platform::LineFile file_;
    bool folderMade_ = false;
};

AnalyticsClient::DependencyStatus CheckFolder(const std::filesystem::path& folder) {
    using Status = AnalyticsClient::DependencyStatus;
    if (folder.empty()) return Status::UnavailableMissing;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::UnavailablePermission;
    const auto probe = folder / ".analytics-probe";
    {
        // The stream lives in its own block so that the probe is closed before it is removed;
        // Windows refuses to delete a file that is still open.
        std::ofstream out(probe);
        if (!out || !(out << "ok")) return Status::UnavailablePermission;
    }
    // `error` is not read after this, so a probe that stays behind does not change the answer.
    std::filesystem::remove(probe, error);
    return Status::Available;
}

std::string NewRunId() {
    std::random_device device;
    // The first draw fills the high 32 bits and the second the low ones. The cast must precede the
    // shift, because shifting a 32-bit value by 32 is undefined.
    const std::uint64_t id = (std::uint64_t(device()) << 32) ^ device();
    return fmt::format("{:016x}", id);
}

std::string NowUtc() {
    const auto now = std::chrono::system_clock::now();
    // Keeps only the part below a second: 1700000000007 % 1000 is 7, which the format pads to
    // .007.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), millis);
}

// A function-local static is built on first use, so static initialisers elsewhere may call this.
// It returns a reference so that SetCurrent can replace the pointer itself.
std::shared_ptr<AnalyticsClient>& CurrentClient() {
    static std::shared_ptr<AnalyticsClient> client;
    return client;
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::shared_ptr<platform::LogSink> sink_, DependencyCheck check_)
    : sink(std::move(sink_)), check(std::move(check_)), runId(NewRunId()) {}

std::shared_ptr<AnalyticsClient> AnalyticsClient::ForFile(std::filesystem::path file) {
    // Taken before `file` is moved from. The lambda keeps its own copy, so the check touches
    // neither the client nor the sink.
    auto folder = file.parent_path();
    return std::make_shared<AnalyticsClient>(std::make_shared<AppendingFileSink>(std::move(file)),
                                             [folder] { return CheckFolder(folder); });
}

std::filesystem::path AnalyticsClient::UserDataFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "tavrinel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tavrinel";
    return {};
}

std::shared_ptr<AnalyticsClient> AnalyticsClient::ForUserDataFolder() {
    const auto folder = UserDataFolder();
    if (folder.empty()) return std::make_shared<AnalyticsClient>(nullptr, [] { return DependencyStatus::UnavailableMissing; });
    return ForFile(folder / "analytics.jsonl");
}

std::shared_ptr<AnalyticsClient> AnalyticsClient::CurrentShared() {
    auto& client = CurrentClient();
    // The fallback is stored, so repeated calls share one client and one run id until SetCurrent
    // replaces it.
    if (!client) client = std::make_shared<AnalyticsClient>(nullptr, [] { return DependencyStatus::Available; });
    return client;
}

// The reference does not keep the client alive. Code that may outlast a SetCurrent call should
// hold CurrentShared() instead.
AnalyticsClient& AnalyticsClient::Current() { return *CurrentShared(); }

void AnalyticsClient::SetCurrent(std::shared_ptr<AnalyticsClient> client) { CurrentClient() = std::move(client); }

void AnalyticsClient::LogEvent(std::string_view name) {
    if (!Collecting()) return;  // the line would go nowhere: not even its clock is read
    nlohmann::ordered_json event;
    event["name"] = name;
    event["time"] = NowUtc();
    event["run"] = runId;
    Write(event.dump());
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    if (!Collecting()) return;
    nlohmann::ordered_json event;
    event["name"] = name;
    event["time"] = NowUtc();
    event["run"] = runId;
    // Indexing the absent key creates a nested object, as in "parameters":{"Roll":3}.
    event["parameters"][std::string(parameter)] = value;
    Write(event.dump());
}

AnalyticsClient::DependencyStatus AnalyticsClient::CheckAndFixDependencies() const {
    // Calling an empty std::function would throw, so a client without a check answers
    // UnavailableOther.
    return check ? check() : DependencyStatus::UnavailableOther;
}

void AnalyticsClient::Write(std::string line) {
    if (!Collecting()) return;
    sink->Write({platform::LogLevel::Message, std::move(line)});
}

std::string_view ToString(AnalyticsClient::DependencyStatus status) {
    using Status = AnalyticsClient::DependencyStatus;
    switch (status) {
        case Status::Available: return "Available";
        case Status::UnavailableDisabled: return "UnavailableDisabled";
        case Status::UnavailableInvalid: return "UnavailableInvalid";
        case Status::UnavailableMissing: return "UnavailableMissing";
        case Status::UnavailablePermission: return "UnavailablePermission";
        case Status::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case Status::UnavailableUpdating: return "UnavailableUpdating";
        case Status::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer. With no default label,
    // compilers can warn when a new enumerator lacks a case.
    return "UnavailableOther";
}
