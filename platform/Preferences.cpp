#include "platform/Preferences.h"

#include "platform/CurrentService.h"
#include "platform/Files.h"
#include "platform/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <fmt/ranges.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {
using CurrentPreferences = CurrentService<Preferences, MemoryPreferences>;

// What a preferences file holds: either a reason it cannot be read as a whole, or its integer values
// and one note per value that is not an integer.
struct Parsed {
    std::optional<std::string> unreadable;
    std::map<std::string, int> values;
    std::vector<std::string> dropped;
};

// Finds the first number too large for a double, which stops the parser ("number overflow").
struct OverflowFinder {
    using json = nlohmann::json;
    std::optional<std::pair<std::size_t, std::string>> overflow;  // where it ends, and its text
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        if (error.id == 406) overflow.emplace(position, token);
        return false;
    }
};

// The text with each number too large for a double quoted, so that it reads as a value that is not
// an integer and costs only its own key, as any other bad value does.
std::string QuoteOverflowingNumbers(std::string text) {
    for (int quoted = 0; quoted < 64; ++quoted) {
        OverflowFinder finder;
        nlohmann::json::sax_parse(text, &finder);
        if (!finder.overflow) break;
        const auto& [end, token] = *finder.overflow;
        const std::size_t at = text.rfind(token, end);
        if (token.empty() || at == std::string::npos) break;
        text.replace(at, token.size(), "\"" + token + "\"");
    }
    return text;
}

Parsed ParseValues(const std::string& text) {
    Parsed parsed;
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) document = nlohmann::json::parse(QuoteOverflowingNumbers(text), nullptr, false);
    if (document.is_discarded()) {
        parsed.unreadable = "it is not valid JSON";
    } else if (!document.is_object()) {
        parsed.unreadable = "it is not a JSON object";
    } else {
        for (const auto& [key, value] : document.items()) {
            // A count beyond the range (edited by hand, or from a build with wider numbers) saturates.
            if (value.is_number_unsigned()) {
                parsed.values[key] = static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<int>::max()));
            } else if (value.is_number_integer()) {
                parsed.values[key] = static_cast<int>(std::clamp<std::int64_t>(
                    value.get<std::int64_t>(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            } else {
                std::string shown = value.dump();
                if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
                parsed.dropped.push_back(fmt::format("the value of \"{}\" is not an integer ({})", key, shown));
            }
        }
    }
    return parsed;
}

}  // namespace

Preferences& Preferences::Current() { return CurrentPreferences::Get(); }

void Preferences::SetCurrent(std::shared_ptr<Preferences> preferences) {
    CurrentPreferences::Set(std::move(preferences));
}

int MemoryPreferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferences::HasKey(const std::string& key) const { return values_.contains(key); }

FilePreferences::FilePreferences(fs::path file) : file_(std::move(file)) { Load(); }

void FilePreferences::SetInt(const std::string& key, int value) {
    // Saved even when this store holds the value already: another window may have changed the file.
    MemoryPreferences::SetInt(key, value);
    written_.insert(key);
    Save();
}

std::optional<FilePreferences::Stamp> FilePreferences::StampOf(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return Stamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                 static_cast<std::uint64_t>(status.st_size),
                 static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

void FilePreferences::RemoveStaleTemporaries() const {
    // Saves write NAME.PID.tmp; one whose process is gone was cut short (killed, or the power went).
    const std::string prefix = file_.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file_.has_parent_path() ? file_.parent_path() : fs::path("."), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(".tmp"))
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            digits.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

void FilePreferences::Load() {
    RemoveStaleTemporaries();
    std::error_code error;
    if (!fs::exists(file_, error)) return;  // first run
    seen_ = StampOf(file_);
    // Only a regular file can be corrupt; anything else in its place is left alone.
    const auto text = files::ReadWhole(file_);
    if (!text) {
        Debug::LogError(fmt::format("Preferences file \"{}\" cannot be read; starting with defaults", file_.string()));
        return;
    }
    Parsed parsed = ParseValues(*text);
    if (parsed.unreadable) return KeepCorruptFileAside(*parsed.unreadable, true);
    // One bad value costs only itself: a player who refused the rating prompt is not asked again.
    values_ = std::move(parsed.values);
    if (!parsed.dropped.empty()) KeepCorruptFileAside(fmt::format("{}", fmt::join(parsed.dropped, "; ")), false);
}

void FilePreferences::KeepCorruptFileAside(const std::string& problem, bool move) {
    const fs::path aside = files::FreeAsideName(file_, ".corrupt");
    std::error_code error;
    if (move) {
        fs::rename(file_, aside, error);
    } else {
        fs::copy_file(file_, aside, error);
    }
    const std::string outcome = move ? "starting with defaults" : "those values are dropped, the other keys kept";
    if (error) {
        Debug::LogError(fmt::format("Preferences file \"{}\" is corrupt: {}; it could not be kept aside ({}); {}",
                                    file_.string(), problem, error.message(), outcome));
    } else {
        Debug::LogError(fmt::format("Preferences file \"{}\" is corrupt: {}; {} as \"{}\"; {}", file_.string(), problem,
                                    move ? "kept aside" : "a copy is kept", aside.string(), outcome));
    }
}

void FilePreferences::Save() {
    const auto fail = [this](const std::string& why) {
        Debug::LogError(fmt::format("Preferences could not be saved to \"{}\": {}", file_.string(), why));
    };
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return fail(error.message());

    // Another window may have saved since this one read the file: under a lock on the folder, its
    // keys are read back and this store's own changes are written over them.
    files::Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) ::flock(directory.Get(), LOCK_EX);
    // A file still as this store last read or wrote it holds nothing this store lacks.
    std::map<std::string, int> merged;
    if (seen_ && StampOf(file_) == seen_) {
        merged = values_;
    } else if (const auto text = files::ReadWhole(file_)) {
        Parsed parsed = ParseValues(*text);
        if (!parsed.unreadable) merged = std::move(parsed.values);
    }
    for (const std::string& key : written_) merged[key] = values_.at(key);

    std::string text;
    try {
        text = nlohmann::json(merged).dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {  // a key that is not UTF-8
        return fail(e.what());
    }

    // Written beside the target under a name of this process (NAME.PID.tmp) and renamed over it.
    if (const auto problem = files::ReplaceAtomically(file_, text)) return fail(*problem);
    seen_ = StampOf(file_);
    values_ = std::move(merged);
}

fs::path FilePreferences::DefaultPreferencesPath() {
    // XDG says relative values are to be ignored.
    const auto absoluteDirectory = [](const char* name) -> std::optional<fs::path> {
        const char* value = std::getenv(name);
        if (!value || !*value || !fs::path(value).is_absolute()) return std::nullopt;
        return fs::path(value);
    };
    if (auto config = absoluteDirectory("XDG_CONFIG_HOME")) return *config / "tavrinel" / "preferences.json";
    if (auto home = absoluteDirectory("HOME")) return *home / ".config" / "tavrinel" / "preferences.json";
    return fs::path("tavrinel") / "preferences.json";
}

}  // namespace platform
