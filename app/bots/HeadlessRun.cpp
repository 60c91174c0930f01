#include "app/bots/HeadlessRun.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "app/bots/Bot.h"
#include "app/bots/GreedyBot.h"
#include "app/bots/NoviceBot.h"
#include "app/bots/RandomBot.h"
#include "app/bots/SmartBot.h"
#include "battle/BattleButtons.h"
#include "battle/Master.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/SaveStore.h"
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
// The game's save file, and beside it the bot's notes. Each note names the save it goes with by the
// save's first line, which holds its checksum; the notes of the save on disk are kept until the new
// save has replaced it, so a kill in between finds notes for whichever save it left.
class Session::SaveStore : public platform::FileSaveStore {
public:
    SaveStore(std::filesystem::path file, const Bot& bot) : FileSaveStore(file), notes_(file += ".bot"), bot_(bot) {}

    void Write(const std::string& text) override {
        nlohmann::json notes = nlohmann::json::object();
        if (const auto kept = NotesOfSave()) notes[FirstLine(*Read())] = *kept;
        notes[FirstLine(text)] = bot_.Notes();
        platform::files::ReplaceAtomically(notes_, notes.dump());
        FileSaveStore::Write(text);
    }
    void Remove() override {
        FileSaveStore::Remove();
        std::error_code ignored;
        std::filesystem::remove(notes_, ignored);
    }
    // The notes that go with the save the file holds now, if any.
    std::optional<nlohmann::json> NotesOfSave() const {
        const auto text = Read();
        const auto notes = platform::files::ReadWhole(notes_);
        if (!text || !notes) return std::nullopt;
        const auto parsed = nlohmann::json::parse(*notes, nullptr, false);
        if (!parsed.is_object() || !parsed.contains(FirstLine(*text))) return std::nullopt;
        return parsed.at(FirstLine(*text));
    }

private:
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    std::filesystem::path notes_;
    const Bot& bot_;
};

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
    if (!options.save.empty()) {
        auto store = std::make_shared<SaveStore>(options.save, *bot);
        bot->resumedNotes = store->NotesOfSave();
        platform::SaveStore::SetCurrent(std::move(store));
    }
    engine_->LoadScene("MainMenu");
}

Session::~Session() {
    if (!options.save.empty()) platform::SaveStore::SetCurrent(nullptr);
}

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
        long quietLimit = std::numeric_limits<long>::max();
        if (options.dieAtTick) {
            // Checked between frames: the kill lands at the end of the frame that ran tick N.
            if (engine_->clock.Ticks() >= options.dieAtTick) {
                if (options.dieByExit) ::_exit(DiedExitCode);
                record = bot->record;
                error = fmt::format("the run died at tick {}", options.dieAtTick);
                return false;
            }
            quietLimit = static_cast<long>(options.dieAtTick - engine_->clock.Ticks());
        }
        if (const long quiet = std::min({bot->QuietTicks(), options.maxTicksPerScene - inScene, quietLimit}); quiet > 0) {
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
        // Counted by the turn number, so a resumed run counts the turns it played before it stopped.
        std::fprintf(out, "run over: %d turns, %d wins\n", record.turns.empty() ? 0 : record.turns.back().turn, record.wins);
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
