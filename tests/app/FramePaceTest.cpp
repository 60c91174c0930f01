// A seed gives one run whatever the frames: their rate, how unevenly they come, and the battle's speed
// change when a frame is drawn, never what happens on which tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/bots/HeadlessRun.h"
#include "battle/Master.h"
#include "battle/TeamList.h"
#include "model/RunState.h"
#include "scenes/GameScenes.h"
#include "tests/common/TestWorld.h"

namespace {

// One way of drawing the frames. PlayBattle turns fast into a time scale of 10 instead of 1, while
// a bot run hands it on as an option.
struct Pace {
    int hz;
    int jitter;  // percent
    bool fast;
};

// Five rates, two jitters and two speeds make 20 paces. The reference pace of 60 Hz, no jitter and
// fast is among them, so a plain repeat is checked too.
std::vector<Pace> EveryPace() {
    std::vector<Pace> paces;
    for (int hz : {30, 60, 90, 120, 144})
        for (int jitter : {0, 50})
            for (bool fast : {false, true}) paces.push_back({hz, jitter, fast});
    return paces;
}

std::string Name(const Pace& pace) {
    return fmt::format("{} Hz, jitter {} %, {} speed", pace.hz, pace.jitter, pace.fast ? "fast" : "normal");
}

// The run state a battle starts from. The team is text for TeamList::Parse: units parted by
// commas, each with an optional ":number" and an optional "@booster".
struct BattleCase {
    std::uint64_t seed;
    int turn;
    int tier;
    int coins;
    const char* team;
};

// The battle's whole log and its result, as `tavrinel battle` plays it.
std::vector<std::string> PlayBattle(const BattleCase& c, const Pace& pace) {
    test::TestWorld world(TAVRINEL_CONTENT_DIR);
    platform::Engine& engine = world.engine();
    engine.hasScreen = false;
    // Seed, turn, tier, coins and team are set anew on each call and before the scene is loaded,
    // so two calls with the same case differ only in their pace.
    Storage::Run().random.Seed(c.seed);
    Storage::Run().playerInfo.timeCount = c.turn;
    Storage::Run().maxTier = c.tier;
    Storage::Run().coinCount = c.coins;
    TeamList team = TeamList::Parse(c.team);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(team) << team.error;
    Storage::Run().temporaryStorage.creationInfos = team.team;
    RegisterGameScenes(engine);
    engine.LoadScene("Battle");
    backend::HeadlessBackend backend(engine, platform::FramePacing(pace.hz, pace.jitter));
    backend.Tick();
    Master* master = engine.FindObjectOfType<Master>();
    if (!master) return {"no battle"};
    master->SetAutoPlay(true);
    engine.clock.timeScale = pace.fast ? 10.f : 1.f;
    // The frame limit ends the loop even if the match never does.
    for (long frame = 0; frame < 1'000'000 && !master->matchEnded; ++frame) {
        backend.SkipIdle(std::numeric_limits<long>::max());
        backend.Frame();
    }
    std::vector<std::string> out = world.log().Lines();
    out.push_back(master->result ? fmt::format("result {} after {} turns", static_cast<int>(*master->result),
                                               master->turnCount)
                                 : "no result");
    return out;
}

}  // namespace

TEST(FramePaceTest, ABattlePlaysTheSameAtEveryFrameRateJitterAndSpeed) {
    const BattleCase cases[] = {
        {701880, 3, 4, 0,
         "Merchant:5@CursedBlade,Dragon:2,FortuneTeller:5@HealingHerb,Hexer:5,Apprentice:3@HealingHerb"},
        {1, 10, 2, 5, "Knight:11@Shield,Brawler:3@Thorns,Beekeeper,Archer:11@Sword,Warlock:0@Clover"},
        {3, 7, 3, 6, "Beekeeper,Beekeeper:2,Hexer@Bomb"},
        {5, 9, 4, 2, "Ghost@PhoenixFeather,Troll,StormMage,Lich,Dragon@IronHelm"},
    };
    for (const BattleCase& c : cases) {
        SCOPED_TRACE(c.team);
        const std::vector<std::string> reference = PlayBattle(c, {60, 0, true});
        // Two battles that both failed to start would compare equal. "no battle" is a single line,
        // so this check stops the test before such a comparison.
        ASSERT_GT(reference.size(), 2u);
        for (const Pace& pace : EveryPace()) EXPECT_EQ(PlayBattle(c, pace), reference) << Name(pace);
    }
}

TEST(FramePaceTest, AWholeBotRunPlaysTheSameAtEveryFrameRateJitterAndSpeed) {
    test::TestWorld world(TAVRINEL_CONTENT_DIR);
    const auto play = [](headless::BotKind bot, std::uint64_t seed, const Pace& pace) {
        headless::RunOptions options;
        options.seed = seed;
        options.bot = bot;
        options.maxTurns = 5;
        options.frameRate = pace.hz;
        options.frameJitter = pace.jitter;
        options.fastSpeed = pace.fast;
        headless::Session session(options);
        headless::RunRecord record;
        std::vector<std::string> lines;
        // A failed run adds its error and still lists the turns it recorded, so a failure at one
        // pace shows up as a difference.
        if (!session.PlayRun(record, nullptr)) lines.push_back(session.Error());
        for (const headless::TurnRecord& turn : record.turns) {
            lines.push_back(headless::FormatTurn(turn));
            for (std::size_t i = 0; i < turn.unitIds.size(); ++i) lines.push_back(turn.unitIds[i] + "@" + turn.boosterIds[i]);
        }
        // The extra draw exposes the state of the random generator after the run. If some pace had
        // used one number more or less, this value would almost surely differ even where all turns
        // look alike.
        lines.push_back(fmt::format("wins {}, next draw {}", record.wins, Storage::Run().random.Range(0, 1 << 30)));
        return lines;
    };
    for (const auto bot : {headless::BotKind::Greedy, headless::BotKind::Smart, headless::BotKind::Random}) {
        for (std::uint64_t seed : {7u, 12u}) {
            SCOPED_TRACE(fmt::format("bot {}, seed {}", static_cast<int>(bot), seed));
            const std::vector<std::string> reference = play(bot, seed, {60, 0, true});
            // A run that fails before its first turn leaves just two lines, the error and the
            // wins, and is rejected here.
            ASSERT_GT(reference.size(), 2u);
            for (const Pace& pace : EveryPace()) EXPECT_EQ(play(bot, seed, pace), reference) << Name(pace);
        }
    }
}
