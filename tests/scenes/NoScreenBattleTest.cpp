// Without a screen the battle scene builds and does only what its rules need. It must play exactly
// as it does on a screen: the same log, result and counters, the match end's buttons on the same
// frames, the shared random stream left at the same place, and the units standing where their
// walks would have left them. Whether the look is built is decided in one place: a blueprint's look
// and a scene's second step run only with a screen (platform/Blueprint.h, Engine::BuildInTwoSteps).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleUnit.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "battle/TeamList.h"
#include "game/AnalyticsClient.h"
#include "game/CoinManager.h"
#include "game/TierController.h"
#include "model/RunState.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "tests/common/TestWorld.h"

namespace {


struct Case {
    std::uint64_t seed;
    int turn;
    int tier;
    int coins;
    const char* team;
};

struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> events;
    int result = -1;
    int turns = 0;
    std::uint64_t endFrame = 0;       // the frame the result came on
    std::uint64_t continueFrame = 0;  // the frame the match end's way on showed
    int wins = 0, hearts = 0, timeCount = 0;
    bool lostBattle = false;
    std::uint64_t nextDraw = 0;  // the shared stream's next draw once it is all over
    // x, y and scale of every unit in the lines, both front first: once the first turn may start,
    // and once it is all over.
    std::vector<float> opening, standing;
};

std::vector<float> Standing(const Master& master) {
    std::vector<float> standing;
    for (const Line* line : {master.allyLine.Get(), master.enemyLine.Get()})
        for (const BattleUnit* unit : line->Units()) {
            const platform::GameObject& object = unit->gameObject();
            standing.insert(standing.end(), {object.localPosition.x, object.localPosition.y, object.localScale.x});
        }
    return standing;
}

Outcome Play(const Case& c, bool screen) {
    test::TestWorld world(TAVRINEL_CONTENT_DIR);
    auto events = std::make_shared<platform::CaptureSink>();
    AnalyticsClient::SetCurrent(
        std::make_shared<AnalyticsClient>(events, [] { return AnalyticsClient::DependencyStatus::Available; }));
    platform::Engine& engine = world.engine();
    engine.hasScreen = screen;
    Storage::Run().random.Seed(c.seed);
    Storage::Run().playerInfo.timeCount = c.turn;
    Storage::Run().maxTier = c.tier;
    Storage::Run().coinCount = c.coins;
    TeamList team = TeamList::Parse(c.team);
    EXPECT_TRUE(team) << team.error;
    Storage::Run().temporaryStorage.creationInfos = team.team;
    RegisterGameScenes(engine);
    engine.LoadScene("Battle");
    world.Frames(1);
    Master* master = engine.FindObjectOfType<Master>();
    EXPECT_NE(master, nullptr);
    Outcome outcome;
    if (!master) return outcome;
    master->SetAutoPlay(true);
    engine.clock.timeScale = 10;
    for (int frame = 0; frame < 100000 && !outcome.continueFrame; ++frame) {
        world.Frames(1);
        if (master->readyToFight && outcome.opening.empty()) outcome.opening = Standing(*master);
        if (master->result && !outcome.endFrame) outcome.endFrame = engine.clock.Ticks();
        if (const auto* end = master->matchEnd.Get())
            if (const auto* next = end->continueBtn.Get(); next && next->activeSelf())
                outcome.continueFrame = engine.clock.Ticks();
    }
    world.RunFor(3);  // what is left of the match end's show
    outcome.log = world.log().Lines();
    outcome.events = events->Lines();
    outcome.result = master->result ? static_cast<int>(*master->result) : -1;
    outcome.turns = master->turnCount;
    outcome.wins = Storage::Run().playerInfo.winCount;
    outcome.hearts = Storage::Run().playerInfo.heartsCount;
    outcome.timeCount = Storage::Run().playerInfo.timeCount;
    outcome.lostBattle = Storage::Run().playerInfo.lostBattle;
    outcome.nextDraw = static_cast<std::uint64_t>(Storage::Run().random.Range(0, 1 << 30));
    outcome.standing = Standing(*master);
    AnalyticsClient::SetCurrent(nullptr);
    return outcome;
}

TEST(NoScreenBattleTest, PlaysAsOnAScreen) {
    const Case cases[] = {
        {1, 10, 2, 5, "Knight:11@Shield,Brawler:3@Thorns,Beekeeper,Archer:11@Sword,Warlock:0@Clover"},
        {2, 3, 1, 0, "Squire,Archer:5@Sword,,Cleric"},
        {3, 7, 3, 6, "Beekeeper,Beekeeper:2,Hexer@Bomb"},
        {4, 12, 4, 3, "Mimic@HoneyMead,Alchemist,Quartermaster,Berserker@DragonTooth"},
        {5, 9, 4, 2, "Ghost@PhoenixFeather,Troll,StormMage,Lich,Dragon@IronHelm"},
        {6, 1, 1, 0, ""},  // an empty team loses at once
        {2, 3, 2, 3, "Squire,Squire,Squire,Beekeeper,Squire,Squire,Beekeeper,Squire"},  // a long line stands in rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        const Outcome shown = Play(c, true);
        const Outcome unseen = Play(c, false);
        ASSERT_GE(shown.result, 0);
        EXPECT_NE(shown.continueFrame, 0u);
        EXPECT_EQ(unseen.log, shown.log);
        EXPECT_EQ(unseen.events, shown.events);
        EXPECT_EQ(unseen.result, shown.result);
        EXPECT_EQ(unseen.turns, shown.turns);
        EXPECT_EQ(unseen.endFrame, shown.endFrame);
        EXPECT_EQ(unseen.continueFrame, shown.continueFrame);
        EXPECT_EQ(unseen.wins, shown.wins);
        EXPECT_EQ(unseen.hearts, shown.hearts);
        EXPECT_EQ(unseen.timeCount, shown.timeCount);
        EXPECT_EQ(unseen.lostBattle, shown.lostBattle);
        EXPECT_EQ(unseen.nextDraw, shown.nextDraw);
        EXPECT_EQ(unseen.opening, shown.opening);
        EXPECT_EQ(unseen.standing, shown.standing);
    }
}

}  // namespace
