// Whole headless runs, main menu to main menu, played by the bots through pointer input with the
// shipped content: each iteration is one launch of the game playing one run from its own seed. One
// thread, so runs/s is whole runs per second per core, the figure the balance report scales with.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/AnalyticsClient.h"
#include "app/bots/HeadlessRun.h"
#include "model/Content.h"
#include "shop/MasterMenu.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {

std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// state.range(0): the turn from which the bot gives the run up (wins never end a run).
void WholeRuns(benchmark::State& state, headless::BotKind bot) {
    platform::Debug::ClearSinks();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    AnalyticsClient::SetCurrent(nullptr);  // events go nowhere
    Content::Load(ContentFolder());
    MasterMenu::RestoreInitialValues();  // the shop's template lists of an earlier load are gone with it

    std::uint64_t seed = 1;
    long turns = 0, ticks = 0, stuck = 0;
    for (auto _ : state) {
        headless::RunOptions options;
        options.seed = seed++;
        options.bot = bot;
        options.maxTurns = static_cast<int>(state.range(0));
        headless::Session session(options);
        headless::RunRecord run;
        // A battle that never ends (content can make one) is counted and the next seed plays.
        if (!session.PlayRun(run, nullptr)) ++stuck;
        turns += static_cast<long>(run.turns.size());
        ticks += session.Ticks();
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["turns/run"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    state.counters["stuck"] = static_cast<double>(stuck);
    state.counters["ticks/run"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    Content::Reset();
    platform::Preferences::SetCurrent(nullptr);
}

void BM_WholeRunGreedy(benchmark::State& state) { WholeRuns(state, headless::BotKind::Greedy); }
void BM_WholeRunRandom(benchmark::State& state) { WholeRuns(state, headless::BotKind::Random); }
void BM_WholeRunSmart(benchmark::State& state) { WholeRuns(state, headless::BotKind::Smart); }

}  // namespace

// The command's default cap, and a short one for runs of a length a player would play.
BENCHMARK(BM_WholeRunGreedy)->Arg(headless::RunOptions{}.maxTurns)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WholeRunRandom)->Arg(headless::RunOptions{}.maxTurns)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WholeRunSmart)->Arg(headless::RunOptions{}.maxTurns)->Unit(benchmark::kMillisecond)->MinTime(3);
