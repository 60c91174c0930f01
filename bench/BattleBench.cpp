// One whole battle played headless at fast speed: turn 10, five units a side, skills firing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "battle/Master.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "game/CoinManager.h"
#include "game/TierController.h"

namespace {

constexpr float FastTimeScale = 10;

std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// The player's team: tier 1 and 2 units of the starter content whose skills cover summons, hurts,
// faints, start casts and boosters.
std::vector<std::shared_ptr<UnitCreationInfo>> Team() {
    const auto unit = [](const char* id, int exp, const char* booster) {
        BoosterTemplate* b = booster ? Content::Catalogue().Find<BoosterTemplate>(booster) : nullptr;
        return MakeCreationInfo(Content::Catalogue().Find<UnitTemplate>(id), b, true, exp);
    };
    return {unit("Knight", 11, "Shield"), unit("Brawler", 3, "Thorns"), unit("Beekeeper", 0, nullptr),
            unit("Archer", 11, "Sword"), unit("Warlock", 0, "Clover")};
}

struct Outcome {
    int turns = 0;
    std::uint64_t frames = 0;
    std::uint64_t ticks = 0;
};

Outcome PlayOne(std::uint64_t seed, const std::vector<std::shared_ptr<UnitCreationInfo>>& team) {
    Storage::Run().random.Seed(seed);
    Storage::Run().playerInfo.ResetValues();
    Storage::Run().playerInfo.timeCount = 10;
    Storage::Run().maxTier = 2;
    Storage::Run().temporaryStorage.creationInfos = team;
    Storage::Run().coinCount = 5;

    platform::Engine engine;
    engine.hasScreen = false;
    backend::HeadlessBackend backend(engine);
    RegisterGameScenes(engine);
    engine.LoadScene("Battle");
    backend.Frame();
    Master* master = engine.FindObjectOfType<Master>();
    master->SetAutoPlay(true);
    engine.clock.timeScale = FastTimeScale;
    std::uint64_t frames = 1;
    while (!master->matchEnded && master->turnCount < 1000) {
        backend.SkipIdle(std::numeric_limits<long>::max());
        backend.Frame();
        ++frames;
    }
    return {master->turnCount, frames, engine.clock.Ticks()};
}

void BM_BattleTurn10FiveASide(benchmark::State& state) {
    platform::Debug::ClearSinks();
    Content::Load(ContentFolder());
    // The team points into the loaded catalogue.
    for (const char* id : {"Knight", "Brawler", "Beekeeper", "Archer", "Warlock"})
        if (!Content::Catalogue().Find<UnitTemplate>(id)) {
            state.SkipWithError((std::string("no unit template ") + id).c_str());
            return;
        }
    const auto team = Team();
    std::uint64_t seed = 0;
    std::uint64_t frames = 0;
    std::uint64_t ticks = 0;
    std::uint64_t turns = 0;
    for (auto _ : state) {
        // Sixteen seeds in turn, so the figure is an average over different battles.
        const Outcome outcome = PlayOne(seed++ % 16, team);
        frames += outcome.frames;
        ticks += outcome.ticks;
        turns += static_cast<std::uint64_t>(outcome.turns);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations());  // battles per second
    state.counters["frames/battle"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    state.counters["ticks/battle"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
    state.counters["turns/battle"] = benchmark::Counter(static_cast<double>(turns) / state.iterations());
    Content::Reset();
}
BENCHMARK(BM_BattleTurn10FiveASide)->Unit(benchmark::kMicrosecond);

// The part of a battle that is not turns: loading the scene with both lines built, and leaving it.
void BuildScene(benchmark::State& state, bool screen) {
    platform::Debug::ClearSinks();
    Content::Load(ContentFolder());
    const auto team = Team();
    for (auto _ : state) {
        Storage::Run().random.Seed(1);
        Storage::Run().playerInfo.timeCount = 10;
        Storage::Run().maxTier = 2;
        Storage::Run().temporaryStorage.creationInfos = team;
        platform::Engine engine;
        engine.hasScreen = screen;
        backend::HeadlessBackend backend(engine);
        RegisterGameScenes(engine);
        engine.LoadScene("Battle");
        backend.Frame();
        backend.Frame();  // Start: both lines are populated
        benchmark::DoNotOptimize(engine.Roots().size());
    }
    Content::Reset();
}

void BM_BattleSceneBuild(benchmark::State& state) { BuildScene(state, false); }
BENCHMARK(BM_BattleSceneBuild)->Unit(benchmark::kMicrosecond);

// The same with everything a screen would show built (nothing is painted): the window's and the
// browser's share of loading a battle.
void BM_BattleSceneBuildDrawn(benchmark::State& state) { BuildScene(state, true); }
BENCHMARK(BM_BattleSceneBuildDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
