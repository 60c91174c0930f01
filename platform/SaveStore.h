#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Where the game keeps its one saved run: a text replaced whole at every write.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    // False for a store that keeps nothing: the game then does not even make the text.
    virtual bool Keeps() const { return true; }
    virtual std::optional<std::string> Read() const = 0;
    // Whole or not at all. Failures are logged, never thrown.
    virtual void Write(const std::string& text) = 0;
    virtual void Remove() = 0;
    // Moves a save that could not be read out of the way, keeping it. Says where, for the message.
    virtual std::string KeepAside() = 0;

    // The process-wide store; one that keeps nothing until another is set.
    static SaveStore& Current();
    // nullptr goes back to one that keeps nothing.
    static void SetCurrent(std::shared_ptr<SaveStore> store);
};

// Keeps nothing: headless commands and tests that do not ask for a save.
class NoSaveStore : public SaveStore {
public:
    bool Keeps() const override { return false; }
    std::optional<std::string> Read() const override { return std::nullopt; }
    void Write(const std::string&) override {}
    void Remove() override {}
    std::string KeepAside() override { return {}; }
};

// Keeps the text in memory. For tests.
class MemorySaveStore : public SaveStore {
public:
    std::optional<std::string> Read() const override { return text; }
    void Write(const std::string& written) override {
        text = written;
        ++writes;
    }
    void Remove() override { text.reset(); }
    std::string KeepAside() override {
        aside = text;
        text.reset();
        return "aside";
    }

    std::optional<std::string> text;
    std::optional<std::string> aside;
    int writes = 0;
};

// One file, replaced atomically; the copy it replaces is kept as "<file>.previous", so a good save
// survives even a disk that lies about its syncs.
class FileSaveStore : public SaveStore {
public:
    explicit FileSaveStore(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<std::string> Read() const override;
    void Write(const std::string& text) override;
    void Remove() override;
    std::string KeepAside() override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace platform
