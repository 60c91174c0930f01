#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "model/BoosterTemplate.h"
#include "model/UnitTemplate.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace test {

// The folder of the shared test content (tests/common/content).
std::filesystem::path TestContentFolder();

// Everything a game test needs around it: a fresh engine driven by the headless backend, a captured
// log, an in-memory preference store, the shared random source at a fixed seed, all process-wide
// game state at its process-start values, and content loaded into the game's catalogue.
// Construct at most one at a time; the destructor undoes it all, the engine first.
class TestWorld {
public:
    static constexpr std::uint64_t Seed = 20240607;

    // content: a folder to load (the shared test content by default); an empty path loads nothing.
    explicit TestWorld(const std::filesystem::path& content = TestContentFolder());
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    platform::Engine& engine() { return *engine_; }
    backend::HeadlessBackend& backend() { return *backend_; }
    platform::CaptureSink& log() { return *log_; }
    platform::MemoryPreferences& preferences() { return *preferences_; }

    void Frames(int count) { backend_->Frames(count); }
    // Frames for at least this much unscaled time.
    void RunFor(double seconds) { backend_->RunFor(seconds); }

    // A template of the loaded content by asset id; fails the test when it is missing.
    static UnitTemplate& UnitById(std::string_view id);
    static BoosterTemplate& BoosterById(std::string_view id);

private:
    void TearDown();

    std::shared_ptr<platform::CaptureSink> log_;
    std::shared_ptr<platform::MemoryPreferences> preferences_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<backend::HeadlessBackend> backend_;
};

// A gtest fixture holding a TestWorld with the shared test content.
class GameTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace test
