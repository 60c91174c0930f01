#include "platform/Preferences.h"

#include "platform/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {
std::shared_ptr<Preferences>& CurrentSlot() {
    static std::shared_ptr<Preferences> current = std::make_shared<MemoryPreferences>();
    return current;
}

bool IsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// "x.corrupt", then "x.corrupt.2", "x.corrupt.3", ... so an older kept-aside copy survives.
fs::path FreeCorruptName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt";
    fs::path candidate = base;
    std::error_code error;
    for (int number = 2; number < 1000 && fs::exists(candidate, error); ++number) {
        candidate = base + "." + std::to_string(number);
    }
    return candidate;
}
}  // namespace

Preferences& Preferences::Current() { return *CurrentSlot(); }

void Preferences::SetCurrent(std::shared_ptr<Preferences> preferences) {
    CurrentSlot() = preferences ? std::move(preferences) : std::make_shared<MemoryPreferences>();
}

int MemoryPreferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferences::HasKey(const std::string& key) const { return values_.contains(key); }

FilePreferences::FilePreferences(fs::path file) : file_(std::move(file)) { Load(); }

void FilePreferences::SetInt(const std::string& key, int value) {
    if (HasKey(key) && GetInt(key) == value) return;
    MemoryPreferences::SetInt(key, value);
    Save();
}

void FilePreferences::Load() {
    std::error_code error;
    if (!fs::exists(file_, error)) return;  // first run
    // Only a regular file can be corrupt; anything else in its place is left alone.
    const auto text = fs::is_regular_file(file_, error) ? ReadWholeFile(file_) : std::nullopt;
    if (!text) {
        Debug::LogError(fmt::format("Preferences file \"{}\" cannot be read; starting with defaults", file_.string()));
        return;
    }
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) return KeepCorruptFileAside("it is not valid JSON");
    if (!document.is_object()) return KeepCorruptFileAside("it is not a JSON object");
    for (const auto& [key, value] : document.items()) {
        if (!IsInt32(value)) return KeepCorruptFileAside(fmt::format("the value of \"{}\" is not a 32-bit integer", key));
    }
    for (const auto& [key, value] : document.items()) values_[key] = value.get<int>();
}

void FilePreferences::KeepCorruptFileAside(const std::string& problem) {
    const fs::path aside = FreeCorruptName(file_);
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error) {
        Debug::LogError(fmt::format("Preferences file \"{}\" is corrupt: {}; it could not be kept aside ({}); starting with defaults",
                                    file_.string(), problem, error.message()));
    } else {
        Debug::LogError(fmt::format("Preferences file \"{}\" is corrupt: {}; kept aside as \"{}\"; starting with defaults",
                                    file_.string(), problem, aside.string()));
    }
}

void FilePreferences::Save() {
    const auto fail = [this](const std::string& why) {
        Debug::LogError(fmt::format("Preferences could not be saved to \"{}\": {}", file_.string(), why));
    };
    std::string text;
    try {
        text = nlohmann::json(values_).dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {  // a key that is not UTF-8
        return fail(e.what());
    }

    std::error_code error;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), error);
        if (error) return fail(error.message());
    }

    // Written beside the target and renamed over it, so a failed write never leaves a half file.
    fs::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail(fmt::format("cannot create \"{}\"", temporary.string()));
        out << text;
        out.flush();
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return fail(fmt::format("cannot write \"{}\"", temporary.string()));
        }
    }
    fs::rename(temporary, file_, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(temporary, error);
        return fail(why);
    }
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
