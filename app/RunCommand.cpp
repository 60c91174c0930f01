// `tavrinel --headless --seed N [--bot random|greedy|smart|novice] [--runs R] [--analytics FILE]`: whole runs without a window,
// played by a bot through the real scenes and pointer input. Same seed, same output.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/RunCommand.h"

#include "app/Command.h"
#include "game/AnalyticsClient.h"
#include "app/bots/HeadlessRun.h"
#include "model/Content.h"
#include "platform/LineFile.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {

struct HeadlessOptions {
    bool headless = false;
    std::string bot = "greedy";
    std::string analytics;
    int runs = 1;
    int maxTurns = headless::RunOptions{}.maxTurns;
    std::string save;
    std::uint64_t dieAtTick = 0;
    std::uint64_t seed = platform::Random::DefaultSeed;
};

// Exceptions, which mean a fault, reach the terminal. The game's messages and logged errors do not:
// the target selection logs a failed pick as an error in normal play.
class ExceptionSink : public platform::LogSink {
public:
    void Write(const platform::LogEntry& entry) override {
        if (entry.level == platform::LogLevel::Exception) std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
    bool TakesMessages() const override { return false; }
};

int RunHeadless(const AppOptions& app, const HeadlessOptions& options, const CLI::Option* seedOption) {
    headless::RunOptions run;
    run.seed = options.seed;
    if (seedOption && seedOption->count() > 0) run.seed = seedOption->as<std::uint64_t>();
    run.bot = headless::ParseBotKind(options.bot);
    run.runs = options.runs;
    run.maxTurns = options.maxTurns;
    run.frameRate = app.pace.frameRate;
    run.frameJitter = app.pace.frameJitter;
    run.fastSpeed = app.pace.Fast(true);
    run.save = options.save;
    run.dieAtTick = options.dieAtTick;
    return PlayHeadlessRuns(app, run, options.analytics);
}

}  // namespace

bool PrepareHeadless(const AppOptions& app, const std::string& analyticsFile) {
    platform::Debug::AddSink(std::make_shared<ExceptionSink>());
    // Fresh stores every time: stored toggles or counts of the player's own game would change the runs.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    // A bot's runs are not the player's: their events go nowhere unless asked for.
    if (std::string why; !analyticsFile.empty() && !platform::LineFile::CanAppend(analyticsFile, why)) {
        std::fprintf(stderr, "tavrinel: cannot write the analytics to \"%s\": %s\n", analyticsFile.c_str(), why.c_str());
        return false;
    }
    AnalyticsClient::SetCurrent(analyticsFile.empty() ? nullptr : AnalyticsClient::ForFile(analyticsFile));
    try {
        LoadContent(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrinel: the game's content is broken: %s\n", error.what());
        return false;
    }
    return true;
}

int PlayHeadlessRuns(const AppOptions& app, const headless::RunOptions& run, const std::string& analyticsFile) {
    if (!PrepareHeadless(app, analyticsFile)) return 1;
    return headless::PlayRuns(run, stdout);
}

namespace {

CommandRegistrar registrar([](CLI::App& app, AppOptions& options) {
    auto headless = std::make_shared<HeadlessOptions>();
    app.add_flag("--headless", headless->headless, "play whole runs without a window, by a bot");
    app.add_option("--bot", headless->bot, "how the headless bot plays")
        ->check(CLI::IsMember({"random", "greedy", "smart", "novice"}))
        ->capture_default_str();
    app.add_option("--analytics", headless->analytics, "append the headless runs' analytics events to this file");
    app.add_option("--runs", headless->runs, "number of headless runs")
        ->check(CLI::Range(1, FlagRange::MaxRuns))
        ->capture_default_str();
    app.add_option("--max-turns", headless->maxTurns,
                   "wins never end a run: from this turn on the headless bot gives the run up")
        ->check(CLI::Range(1, FlagRange::MaxTurn))
        ->capture_default_str();
    app.add_option("--save", headless->save,
                   "save the headless run in this file as the game saves it, and resume the run it holds");
    app.add_option("--die-at-tick", headless->dieAtTick,
                   "end the process abruptly at this tick of the engine, as a kill would (for tests of resuming)")
        ->check(CLI::PositiveNumber);
    // The desktop command may already offer --seed; both read the same option.
    CLI::Option* seed = app.get_option_no_throw("--seed");
    if (!seed) seed = app.add_option("--seed", headless->seed, "seed of the random source")->check(SeedNumber());
    // Runs before any final callback; leaving by exception keeps the desktop window closed.
    app.parse_complete_callback([&options, headless, seed] {
        if (!headless->headless) return;
        const int code = RunHeadless(options, *headless, seed);
        if (code == 0) throw CLI::Success();
        throw CLI::RuntimeError(code);
    });
});

}  // namespace
