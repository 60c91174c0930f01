#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
// Every change is saved at once and synced to the disk, so a setting survives a crash, a killed process
// or a power cut. Several stores on one file (two windows of the game) keep each other's changes: a
// save re-reads the file under a lock on its folder and writes the keys this store set over it.
// A file that is not a JSON object is logged, kept aside under a new name, and the store starts empty;
// a value that is not an integer is logged and dropped (a copy of the file is kept aside), the other
// keys stay; an integer beyond the 32-bit range reads as the nearest end of it.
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
    // Moves the file aside (it cannot be read at all) or copies it (some values were dropped).
    void KeepCorruptFileAside(const std::string& problem, bool move);

    // Removes temporary files that saves of processes no longer running left behind.
    void RemoveStaleTemporaries() const;

    std::filesystem::path file_;
    std::set<std::string> written_;  // keys this store set, which win over the file's at a save
    // The file as this store last read or wrote it: while it is unchanged a save need not read it back.
    struct Stamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::filesystem::path& file);
    std::optional<Stamp> seen_;
};

}  // namespace platform
