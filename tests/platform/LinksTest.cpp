/*
 * Checks which links an opener passes on to the system and what it logs about the rest. FakeSystem
 * overrides the virtual hand-over step, so no browser starts, while a capture sink gathers the log
 * entries that the final assertions read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Links.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// Hands over what it is given, failing on request, like a system that has no browser.
class FakeSystem : public SystemLinkOpener {
public:
    std::vector<std::string> handed;
    bool works = true;

protected:
    bool Hand(const std::string& url, std::string& why) override {
        // Recorded before the outcome is decided, so an attempt that fails is listed too.
        handed.push_back(url);
        if (!works) why = "no browser";
        return works;
    }
};

}  // namespace

TEST(SystemLinkOpener, HandsOnlyWebAndMailLinksToTheSystemAndLogsWhatItRefusesOrCannotOpen) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {{"https://tavrinel.example/store/x", true}, {"HTTP://a", true},
                          {"mailto:keeper@tavrinel.example", true}, {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},           {"", false}};
    auto sink = std::make_shared<CaptureSink>();
    Debug::AddSink(sink);
    FakeSystem system;
    for (const auto& c : cases) {
        EXPECT_EQ(SystemLinkOpener::Allowed(c.url), c.allowed) << c.url;
        const auto before = system.handed.size();
        system.Open(c.url);
        EXPECT_EQ(system.handed.size() - before, c.allowed ? 1u : 0u) << c.url;
    }
    system.works = false;
    system.Open("https://a");
    // Detached before the assertions, because a failing ASSERT returns at once and would leave the
    // sink registered for later tests.
    Debug::RemoveSink(sink);
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().level, LogLevel::Error);
    EXPECT_EQ(sink->entries.back().text, "Could not open link https://a: no browser");
    const auto refused = std::count_if(sink->entries.begin(), sink->entries.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.text.starts_with("Not opening link");
    });
    EXPECT_EQ(refused, 3);
}
