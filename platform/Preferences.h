#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {

// A store of 32-bit integers by key; a missing key reads 0.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual int GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Makes the values lasting. Failures are logged, never thrown.
    virtual void Save() = 0;

    // The process-wide store; an in-memory one until another is set.
    static Preferences& Current();
    // nullptr goes back to a fresh in-memory store.
    static void SetCurrent(std::shared_ptr<Preferences> preferences);
};

// Keeps values for the life of the object; Save does nothing. For tests.
class MemoryPreferences : public Preferences {
public:
    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void Save() override {}

protected:
    std::map<std::string, int> values_;
};

// A JSON object of key -> integer in one file, read on construction and replaced atomically on Save.
// Every change is saved at once, so a setting survives a crash or a killed process.
// A corrupt file is logged, kept aside under a new name, and the store starts empty.
class FilePreferences : public MemoryPreferences {
public:
    explicit FilePreferences(std::filesystem::path file);

    void SetInt(const std::string& key, int value) override;
    void Save() override;
    const std::filesystem::path& File() const { return file_; }

    // $XDG_CONFIG_HOME/tavrinel/preferences.json, else $HOME/.config/tavrinel/preferences.json.
    static std::filesystem::path DefaultPreferencesPath();

private:
    void Load();
    void KeepCorruptFileAside(const std::string& problem);

    std::filesystem::path file_;
};

}  // namespace platform
