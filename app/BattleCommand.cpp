// `tavrinel battle`: one battle played headless at fast speed from a seed, a turn, a highest tier and a
// team, printing the debug log and then the result.
#include <cstdio>
#include <limits>

#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "backend/headless/HeadlessBackend.h"
#include "battle/BattleStory.h"
#include "battle/Master.h"
#include "battle/TeamList.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "game/CoinManager.h"
#include "game/TierController.h"

namespace {

// Plays a single battle outside any run: RunBattle writes the chosen seed, turn, tier, team and
// coins into the shared Storage::Run(), then loads the battle scene on a headless backend and
// steps it until the match ends. The order matters: content is loaded before the tier and team are
// checked, the stored state is set before the scene loads, and the controller is adjusted once the
// first tick has built it. Log and result go to stdout, complaints to stderr.
struct BattleOptions {
    std::uint64_t seed = platform::Random::DefaultSeed;
    int turn = 1;
    int maxTier = 1;
    std::string team;
    int coins = 0;
    std::optional<int> maxTurns;  // the content's limit unless given
    bool story = false;
};

// The battle's fast speed: the scale the speed toggle sets.
constexpr float FastTimeScale = 10;

void Say(const std::string& text) { std::fprintf(stderr, "tavrinel battle: %s\n", text.c_str()); }

// The whole debug log, in order, on standard output.
class PrintSink : public platform::LogSink {
public:
    void Write(const platform::LogEntry& entry) override {
        // Anything above an ordinary message is marked, as the log and the result share one
        // stream.
        const char* prefix = entry.level == platform::LogLevel::Message ? "" : "error: ";
        std::printf("%s%s\n", prefix, entry.text.c_str());
    }
};

const char* ResultName(Master::Result result) {
    switch (result) {
        case Master::Result::Win: return "Win";
        case Master::Result::Defeat: return "Defeat";
        case Master::Result::Draw: return "Draw";
    }
    // The switch has no default, so a compiler can warn when a new result is left out; this line
    // only serves a value outside the three.
    return "?";
}

int RunBattle(const AppOptions& app, const BattleOptions& options) {
    try {
        LoadContent(app);
    } catch (const platform::ContentError& error) {
        Say(std::string("the game's content is broken: ") + error.what());
        return 1;
    }
    // Above the schedule's last tier only what no shop offers would come in: the summons.
    const int highestTier = Content::HighestShopTier();
    // The flag's own check stops at Limits::MaxTier, as the command line is read before the
    // content is. The schedule's real top is known only now, so a value between the two is turned
    // down here with status 2, like a bad team.
    if (options.maxTier > highestTier) {
        Say(fmt::format("--max-tier {} is above tier {}, the highest the tier schedule reaches", options.maxTier, highestTier));
        return 2;
    }
    TeamList team = TeamList::Parse(options.team);
    if (!team) {
        Say(team.error);
        return 2;
    }

    Storage::Run().random.Seed(options.seed);
    // Each ResetValues comes before the assignments into the same object, so it cannot wipe what
    // the options set.
    Storage::Run().playerInfo.ResetValues();
    Storage::Run().playerInfo.timeCount = options.turn;
    Storage::Run().maxTier = options.maxTier;
    Storage::Run().temporaryStorage.ResetValues();
    Storage::Run().temporaryStorage.creationInfos = std::move(team.team);
    Storage::Run().coinCount = options.coins;

    // Added after the content has loaded, so the printed log covers the battle and its scene
    // set-up. The pointer is kept because RemoveSink needs the same sink again.
    auto sink = std::make_shared<PrintSink>();
    platform::Debug::AddSink(sink);
    platform::Engine engine;
    // Set before the backend and the scene exist, so both start out with a screenless engine.
    engine.hasScreen = false;
    backend::HeadlessBackend backend(engine, app.pace.Frames());
    RegisterGameScenes(engine);
    engine.LoadScene("Battle");
    backend.Tick();  // the scene is built at the end of this tick, and starts on the next
    // Searched for only after the tick above, since the scene's objects do not exist earlier. The
    // scene has not started yet, so the limit, auto play and time scale below are in place before
    // it does.
    Master* master = engine.FindObjectOfType<Master>();
    if (!master) {
        Say("the battle scene has no controller");
        return 1;
    }
    // Without the flag the optional is empty and the controller keeps the limit it already has.
    if (options.maxTurns) master->turnLimit = *options.maxTurns;
    master->SetAutoPlay(true);
    engine.clock.timeScale = app.pace.Fast(true) ? FastTimeScale : 1;
    // Ticks that would only move the clock are passed over; the battle ends on the same tick.
    while (!master->matchEnded && master->turnCount <= master->turnLimit) {
        // The largest long means no cap is set here on how many idle ticks one call may pass over.
        // With a turn limit of 20 the loop still runs during turn 20 and gives up once the counter
        // reads 21.
        backend.SkipIdle(std::numeric_limits<long>::max());
        backend.Frame();
    }
    // Taken out before the result is printed, so no later log entry can land between or after the
    // closing lines.
    platform::Debug::RemoveSink(sink);
    // The loop can also end on the turn count alone, which may leave no result; that gets status
    // 3, and the dereference below relies on this check.
    if (!master->result) {
        Say("no result after " + std::to_string(master->turnLimit) + " turns");
        return 3;
    }
    std::printf("result: %s\n", ResultName(*master->result));
    // Headings stand at the margin and the entries beneath them are indented by two spaces.
    if (options.story)
        for (const auto& entry : BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Plain))
            std::printf("%s%s\n", entry.heading ? "" : "  ", entry.text.c_str());
    return 0;
}

const CommandRegistrar registrar([](CLI::App& app, AppOptions& options) {
    // The options bind to fields of this object, and the callback's copy of the pointer keeps it
    // alive until the command line has been parsed.
    auto battle = std::make_shared<BattleOptions>();
    CLI::App* command = app.add_subcommand("battle", "play one battle headless at fast speed and print its debug log");
    command->add_option("--seed", battle->seed, "seed of the random source")->check(SeedNumber());
    command->add_option("--turn", battle->turn, "the turn counter, which sizes the enemy team")
        ->check(CLI::Range(1, FlagRange::MaxTurn));
    command->add_option("--max-tier", battle->maxTier, "the highest tier of enemy units and boosters (up to the "
                                                        "highest the tier schedule reaches)")
        ->check(CLI::Range(1, Limits::MaxTier));
    command
        ->add_option("--team", battle->team,
                     "unit template ids, front first, separated by ','; an empty item leaves a slot empty; "
                     "ID:EXP@BOOSTER_ID adds total experience and a booster")
        ->required();
    command->add_option("--coins", battle->coins, "coins the player left the shop with (gates skills)")
        ->check(CLI::Range(0, FlagRange::MaxCoins));
    command->add_option("--max-turns", battle->maxTurns,
                        "a battle still standing after this many turns ends as a draw (default: the content's "
                        "battleTurnLimit; one whose turns keep starting as earlier ones did ends after 20)")
        ->check(CLI::Range(1, RunSettings::MaxBattleTurnLimit));
    command->add_flag("--story", battle->story, "after the result, tell the battle in words, turn by turn, as the "
                                                "match end's \"What happened\" list does");
    command->callback([battle, &options] { options.exitCode = RunBattle(options, *battle); });
});

}  // namespace
