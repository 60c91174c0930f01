#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/AnalyticsClient.h"
#include "platform/Audio.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "scenes/GameScenes.h"
#include "tests/common/TestWorld.h"

namespace test {

// A game test whose analytics events, opened links and played sounds are captured, and whose engine
// knows the three scenes by name: the game's own, or empty stand-ins when a test only looks at which
// one loaded.
class FrontendTest : public GameTest {
protected:
    explicit FrontendTest(bool gameScenes = false) {
        AnalyticsClient::SetCurrent(analytics);
        platform::LinkOpener::SetCurrent(links);
        platform::AudioDevice::SetCurrent(audio);
        if (gameScenes) {
            RegisterGameScenes(engine());
        } else {
            for (const char* scene : {"MainMenu", "Menu", "Battle"})
                engine().RegisterScene(scene, [](platform::Engine&) {});
        }
    }
    ~FrontendTest() override {
        AnalyticsClient::SetCurrent(nullptr);
        platform::LinkOpener::SetCurrent(nullptr);
        platform::AudioDevice::SetCurrent(nullptr);
    }

    platform::Engine& engine() { return world.engine(); }
    void Frames(int count) { world.Frames(count); }
    void RunFor(double seconds) { world.RunFor(seconds); }

    // The analytics events sent so far, by name.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& line : analyticsLines->Lines()) names.push_back(nlohmann::json::parse(line).at("name"));
        return names;
    }

    std::shared_ptr<platform::CaptureSink> analyticsLines = std::make_shared<platform::CaptureSink>();
    std::shared_ptr<AnalyticsClient> analytics = std::make_shared<AnalyticsClient>(
        analyticsLines, [] { return AnalyticsClient::DependencyStatus::Available; });
    std::shared_ptr<platform::RecordingLinkOpener> links = std::make_shared<platform::RecordingLinkOpener>();
    std::shared_ptr<platform::RecordingAudio> audio = std::make_shared<platform::RecordingAudio>();
};

}  // namespace test
