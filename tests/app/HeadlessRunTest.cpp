#include "app/bots/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/PlayerSettings.h"
#include "model/RunState.h"
#include "scenes/GameScenes.h"
#include "tests/common/FrontendTest.h"

namespace {

// Short runs: from turn 4 on the bot gives the run up, so every run ends within a few turns.
headless::RunOptions Short(std::uint64_t seed, headless::BotKind bot = headless::BotKind::Greedy, int runs = 1) {
    headless::RunOptions options;
    options.seed = seed;
    options.bot = bot;
    options.runs = runs;
    options.maxTurns = 3;
    return options;
}

std::string Output(const headless::RunOptions& options, const std::function<void(platform::Engine&)>& registerScenes = {}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    const int code = headless::PlayRuns(options, out, registerScenes);
    // The stream must be closed before buffer and size are read, since only a flush or close
    // brings them up to date. The buffer was allocated by open_memstream and is the caller's to
    // free, after the text has been copied.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    EXPECT_EQ(code, 0) << text;
    return text;
}

class HeadlessRunTest : public test::FrontendTest {};

TEST_F(HeadlessRunTest, ARunGoesFromTheMainMenuThroughShopsAndBattlesBackToTheMainMenu) {
    headless::Session session(Short(11));
    headless::RunRecord run;
    ASSERT_TRUE(session.PlayRun(run, nullptr)) << session.Error();
    EXPECT_EQ(session.engine().ActiveScene(), "MainMenu");
    ASSERT_GE(run.turns.size(), 5u);  // five hearts to lose
    for (std::size_t i = 0; i < run.turns.size(); ++i) EXPECT_EQ(run.turns[i].turn, static_cast<int>(i) + 1);
    EXPECT_EQ(run.turns.back().hearts, 0);
    EXPECT_EQ(run.turns.back().result, "Defeat");
    // The main menu's reset has run: a new run starts from scratch.
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
    EXPECT_EQ(world.preferences().GetInt("levelCount"), 1);

    const auto events = Events();
    for (const char* expected : {"OnClick_MenuPlay", "LevelStart", "Roll", "Unit_Buy", "OnClick_StartBattle", "Defeat"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnClick_MenuPlay"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelStart"), static_cast<long>(run.turns.size()));
}

TEST_F(HeadlessRunTest, TheSameSeedPrintsTheSameRunsByteForByte) {
    const std::string first = Output(Short(5, headless::BotKind::Greedy, 2));
    // A run raises this stored counter, so it is put back to give the second pass the same
    // starting state as the first.
    world.preferences().SetInt("levelCount", 0);
    const std::string again = Output(Short(5, headless::BotKind::Greedy, 2));
    EXPECT_EQ(first, again);
    EXPECT_NE(first.find("turn  1"), std::string::npos);
    EXPECT_NE(first.find("runs 2\nwins: mean"), std::string::npos) << first;
}

// Without a screen the scenes leave out all that is only drawn (the looks, which platform/Blueprint.h
// and Engine::BuildInTwoSteps build only with a screen); the game must not notice. The same runs,
// played on scenes built as for a window, print the same lines and send the same events.
TEST_F(HeadlessRunTest, RunsPlayTheSameWhetherOrNotTheScenesAreDrawn) {
    const auto drawn = [](platform::Engine& engine) {
        engine.hasScreen = true;
        RegisterGameScenes(engine);
    };
    for (const auto bot : {headless::BotKind::Greedy, headless::BotKind::Random, headless::BotKind::Smart,
                           headless::BotKind::Novice})
        for (const std::uint64_t seed : {1, 2}) {
            headless::RunOptions options = Short(seed, bot, 2);
            options.maxTurns = 6;
            const std::size_t before = Events().size();
            const std::string bare = Output(options);
            const std::vector<std::string> all = Events();
            const std::vector<std::string> bareEvents(all.begin() + static_cast<long>(before), all.end());
            const std::string withLooks = Output(options, drawn);
            const std::vector<std::string> after = Events();
            const std::vector<std::string> drawnEvents(after.begin() + static_cast<long>(all.size()), after.end());
            EXPECT_EQ(bare, withLooks) << "seed " << seed;
            EXPECT_EQ(bareEvents, drawnEvents) << "seed " << seed;
        }
}

// Reduce motion changes only looks: the same runs, drawn, print the same with it on and off.
TEST_F(HeadlessRunTest, ReduceMotionChangesNothingOfARun) {
    const auto drawn = [](platform::Engine& engine) {
        engine.hasScreen = true;
        RegisterGameScenes(engine);
    };
    for (const auto bot : {headless::BotKind::Greedy, headless::BotKind::Smart}) {
        headless::RunOptions options = Short(3, bot, 2);
        options.maxTurns = 6;
        Game::PlayerSettings::SetReduceMotion(false);
        const std::string moving = Output(options, drawn);
        Game::PlayerSettings::SetReduceMotion(true);
        const std::string still = Output(options, drawn);
        EXPECT_EQ(moving, still);
    }
}

TEST_F(HeadlessRunTest, TheRandomBotAlsoPlaysWholeRuns) {
    headless::Session session(Short(3, headless::BotKind::Random, 2));
    for (int i = 0; i < 2; ++i) {
        headless::RunRecord run;
        ASSERT_TRUE(session.PlayRun(run, nullptr)) << session.Error();
        EXPECT_EQ(run.turns.back().hearts, 0);
    }
    // Both runs share one session, so this also shows that a second run can start from where the
    // first ended.
    EXPECT_EQ(world.preferences().GetInt("levelCount"), 2);
}

// A first-time player's runs: three units bought on the first turn, boosters only on the front unit, and
// never a sale, a roll or a move in the line (the units keep the cells they were bought into) until the
// bot gives the run up.
TEST_F(HeadlessRunTest, TheNoviceBotBuysLeftToRightAndNeverSellsRollsOrMoves) {
    for (const std::uint64_t seed : {4, 5, 6}) {
        headless::RunOptions options = Short(seed, headless::BotKind::Novice);
        options.maxTurns = 8;
        const std::size_t first = Events().size();
        headless::Session session(options);
        headless::RunRecord run;
        ASSERT_TRUE(session.PlayRun(run, nullptr)) << session.Error();
        EXPECT_EQ(run.turns.front().unitIds.size(), 3u) << "nine coins buy three units";
        std::vector<std::string> before;
        for (const headless::TurnRecord& turn : run.turns) {
            if (turn.turn > options.maxTurns) break;
            ASSERT_GE(turn.unitIds.size(), before.size());
            EXPECT_TRUE(std::equal(before.begin(), before.end(), turn.unitIds.begin())) << turn.team;
            before = turn.unitIds;
            for (std::size_t k = 1; k < turn.boosterIds.size(); ++k)
                EXPECT_EQ(turn.boosterIds[k], "") << "a booster behind the front in turn " << turn.turn;
        }
        // The events of the shop turns before the give-up: each opens with the shop's own roll, and
        // no roll is paid for.
        const auto events = Events();
        int shopTurns = 0, rolls = 0;
        for (std::size_t i = first; i < events.size(); ++i) {
            if (events[i] == "Roll") ++rolls;
            if (events[i] == "LevelStart") {
                EXPECT_EQ(rolls, ++shopTurns) << "a roll paid for before turn " << shopTurns << ", seed " << seed;
                if (shopTurns > options.maxTurns) break;
            }
            EXPECT_NE(events[i], "Unit_Sell") << "seed " << seed;
        }
        EXPECT_NE(std::find(events.begin() + static_cast<long>(first), events.end(), "Unit_Buy"), events.end());
    }
}

TEST_F(HeadlessRunTest, TurnLinesNameTheResultCountersAndTeam) {
    headless::TurnRecord turn{3, "Win", false, 4, 2, "Mage 2/3 L1, Squire 3/2 L1", {}, {}};
    // The turn number is padded to two columns and the result to a fixed width, so the lines of a
    // run align.
    EXPECT_EQ(headless::FormatTurn(turn), "turn  3  Win     hearts 4  wins  2  team Mage 2/3 L1, Squire 3/2 L1");
}

}  // namespace
