#include "app/bots/HeadlessRun.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/bots/Bot.h"
#include "app/bots/GreedyBot.h"
#include "app/bots/NoviceBot.h"
#include "app/bots/RandomBot.h"
#include "app/bots/SmartBot.h"
#include "battle/BattleButtons.h"
#include "battle/Master.h"
#include "model/RunState.h"
#include "scenes/GameScenes.h"

namespace headless {

namespace {

std::unique_ptr<Bot> MakeBot(platform::Engine& engine, BotKind kind, std::uint64_t seed, int maxTurns) {
    switch (kind) {
        case BotKind::Random: return std::make_unique<RandomBot>(engine, maxTurns, seed);
        case BotKind::Smart: return std::make_unique<SmartBot>(engine, maxTurns);
        case BotKind::Novice: return std::make_unique<NoviceBot>(engine, maxTurns);
        case BotKind::Greedy: break;
    }
    return std::make_unique<GreedyBot>(engine, maxTurns);
}

}  // namespace

// [SECTION] Session.
Session::Session(const RunOptions& options_, const std::function<void(platform::Engine&)>& registerScenes)
    : options(options_), frameTimes(options_.frameRate, options_.frameJitter) {
    // A session is one launch of the game: process-wide state starts as a new process has it.
    Storage::Run() = Storage::RunState(options.seed);
    BattleButtons::KeepFastSpeed(options.fastSpeed);
    engine_ = std::make_unique<platform::Engine>();
    engine_->hasScreen = false;
    (registerScenes ? registerScenes : RegisterGameScenes)(*engine_);
    // The bot draws from its own source, so its choices never shift the game's draws.
    bot = MakeBot(*engine_, options.bot, options.seed ^ 0x9e3779b97f4a7c15ull, options.maxTurns);
    engine_->LoadScene("MainMenu");
}

Session::~Session() = default;

long Session::RefusedMoves() const { return bot->Refused(); }

bool Session::PlayRun(RunRecord& record, std::FILE* out) {
    bot->record = {};
    bot->out = out;
    std::string scene = engine_->ActiveScene();
    long inScene = 0;
    // A battle may last up to its turn limit: it is stuck only when one turn does not end.
    platform::Ref<Master> battle;
    int battleTurn = 0;
    for (;;) {
        // Ticks on which neither the game nor the bot would do anything only move the clock; the
        // stuck check still counts them.
        if (const long quiet = std::min(bot->QuietTicks(), options.maxTicksPerScene - inScene); quiet > 0) {
            const long skipped = engine_->SkipIdleTicks(quiet);
            bot->Skipped(skipped);
            ticks += skipped;
            inScene += skipped;
        }
        const std::uint64_t before = engine_->clock.Ticks();
        engine_->Step(frameTimes.Next());
        const auto ran = static_cast<long>(engine_->clock.Ticks() - before);
        ticks += ran;
        if (bot->AfterFrame(ran)) break;
        if (engine_->ActiveScene() != scene) {
            scene = engine_->ActiveScene();
            inScene = 0;
            battle = engine_->FindObjectOfType<Master>();
            battleTurn = 0;
        } else if (battle && battle->turnCount != battleTurn) {
            battleTurn = battle->turnCount;
            inScene = 0;
        } else if ((inScene += ran) > options.maxTicksPerScene) {
            record = bot->record;
            const std::string what = battle ? fmt::format("battle turn {} in the \"{}\" scene", battleTurn, scene)
                                            : fmt::format("the \"{}\" scene", scene);
            error = fmt::format("the run got stuck: {} of turn {} did not end in {} ticks", what,
                                Storage::Run().playerInfo.timeCount, options.maxTicksPerScene);
            return false;
        }
    }
    record = bot->record;
    return true;
}

BotKind ParseBotKind(const std::string& name) {
    if (name == "random") return BotKind::Random;
    if (name == "smart") return BotKind::Smart;
    if (name == "novice") return BotKind::Novice;
    return BotKind::Greedy;
}

std::string FormatTurn(const TurnRecord& turn) {
    return fmt::format("turn {:>2}  {:<6}  hearts {}  wins {:>2}  team {}", turn.turn, turn.result, turn.hearts,
                       turn.wins, turn.team);
}

int PlayRuns(const RunOptions& options, std::FILE* out, const std::function<void(platform::Engine&)>& registerScenes) {
    Session session(options, registerScenes);
    // Running figures only: a long series of runs keeps no run once it is printed.
    struct Figure {
        double sum = 0;
        int least = 0, most = 0;
        void Add(int value, bool first) {
            sum += value;
            least = first ? value : std::min(least, value);
            most = first ? value : std::max(most, value);
        }
    } wins, turns;
    // A stuck run ends the series (its engine is still inside it); the runs before it are summed up.
    int done = 0;
    bool stuck = false;
    for (; done < options.runs; ++done) {
        if (options.runs > 1) std::fprintf(out, "run %d\n", done + 1);
        RunRecord record;
        if (!session.PlayRun(record, out)) {
            std::fprintf(out, "error: %s\n", session.Error().c_str());
            stuck = true;
            break;
        }
        std::fprintf(out, "run over: %zu turns, %d wins\n", record.turns.size(), record.wins);
        wins.Add(record.wins, done == 0);
        turns.Add(static_cast<int>(record.turns.size()), done == 0);
    }
    if (options.runs > 1 && done > 0) {
        const auto print = [&](const char* what, const Figure& figure) {
            std::fprintf(out, "%s: mean %.2f  min %d  max %d\n", what, figure.sum / done, figure.least, figure.most);
        };
        if (stuck) std::fprintf(out, "runs %d (of %d: run %d got stuck)\n", done, options.runs, done + 1);
        else std::fprintf(out, "runs %d\n", options.runs);
        print("wins", wins);
        print("turns", turns);
    }
    std::fflush(out);
    return stuck ? 1 : 0;
}

}  // namespace headless
