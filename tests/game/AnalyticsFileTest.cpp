/*
 * Checks the analytics log as it lies on disk: one JSON object per line, appended to a file and
 * tagged with the run that wrote it. The tests make a client for a path in a temporary directory,
 * send events directly or through the manager, then read and parse the lines. They read while the
 * client still exists or after an abrupt exit, so an event has to reach the file without waiting
 * for a clean shutdown.
 */
#include "game/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "game/AnalyticsManager.h"
#include "tests/common/FrontendTest.h"
#include "tests/platform/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty list, so the size assertions fail before a line is
// indexed.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsFileTest : public test::FrontendTest {
protected:
    // Must stay declared before file, whose initialiser calls temp.Path(); members are initialised
    // in declaration order.
    platform::testing::TempDirectory temp;
    fs::path file = temp.Path() / "data" / "tavrinel" / "analytics.jsonl";
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineWithNameTimeAndRun) {
    auto client = AnalyticsClient::ForFile(file);
    // The manager is not handed the client, so the client is made current before the component is
    // added.
    AnalyticsClient::SetCurrent(client);
    engine().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    AnalyticsManager::Instance()->SendEvent("OnClick_MenuPlay");
    AnalyticsManager::Instance()->SendEvent("ShowTierPopup_Tier 2");
    AnalyticsManager::Instance()->SendEvent("Level", 7);

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // regex_match needs the whole string to fit: a T separator, exactly three decimals of a second
    // and a closing Z.
    const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    std::vector<std::string> names;
    for (const auto& line : lines) {
        const auto event = nlohmann::json::parse(line);
        names.push_back(event.at("name"));
        EXPECT_TRUE(std::regex_match(event.at("time").get<std::string>(), isoTime)) << line;
        EXPECT_EQ(event.at("run"), client->RunId());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"OnClick_MenuPlay", "ShowTierPopup_Tier 2", "Level"}));
    // The value form nests its number under the event's own name, as in {"parameters": {"Level":
    // 7}}.
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("parameters").at("Level"), 7);
}

// The death test runs its block in a child process, so nothing but the file carries the events
// back. std::_Exit skips destructors and stream flushing, so a line still held in a buffer would
// be missing.
TEST_F(AnalyticsFileTest, EventsSentBeforeTheGameQuitsMidRunAreAllInTheFile) {
    // The child process sends events and quits without any clean-up, as a killed game would.
    EXPECT_EXIT(
        {
            auto client = AnalyticsClient::ForFile(file);
            for (const char* name : {"LevelStart", "Roll", "Unit_Buy", "OnClick_StartBattle"}) client->LogEvent(name);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[3]).at("name"), "OnClick_StartBattle");
}

// Two clients in one process play two launches; the second must neither truncate the file nor
// reuse the first one's id.
TEST_F(AnalyticsFileTest, LaunchesAppendToTheSameFileEachWithItsOwnRunId) {
    auto first = AnalyticsClient::ForFile(file);
    first->LogEvent("Win");
    auto second = AnalyticsClient::ForFile(file);
    second->LogEvent("Defeat");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(nlohmann::json::parse(lines[0]).at("run"), nlohmann::json::parse(lines[1]).at("run"));
}

TEST_F(AnalyticsFileTest, DependencyCheckMakesTheDataFolder) {
    auto client = AnalyticsClient::ForFile(file);
    // Making a client leaves the disk untouched; the folder appears with the dependency check.
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_EQ(client->CheckAndFixDependencies(), AnalyticsClient::DependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
}

TEST_F(AnalyticsFileTest, DataFolderFollowsTheXdgRule) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    const std::string savedData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(AnalyticsClient::UserDataFolder(), temp.Path() / "tavrinel");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(AnalyticsClient::UserDataFolder(), fs::path(home) / ".local" / "share" / "tavrinel");
    }
    // Puts the caller's environment back; if the variable was unset at the start, the unsetenv
    // above has already restored that.
    if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

}  // namespace
