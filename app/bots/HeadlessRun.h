#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FramePacing.h"
#include "platform/Random.h"

// Whole runs without a window, through the real scenes and pointer input only: a bot presses the
// play button, shops through drags and buttons, starts battles, presses continue and, when the
// hearts are gone, goes through the reward panel back to the main menu.
//
// The caller loads the content and sets the stores; a session sets the shared random source from
// its seed and steps the engine's ticks, so a seed gives the same runs byte for byte at any frame rate.
namespace headless {

// Random tries any legal move; Greedy keeps the best health + damage it can buy; Smart reads skills,
// arranges its line, freezes, replaces boosters and plays the buy-sell and merge loops.
// Novice plays as a first-time player: the first offers it can afford, left to right.
enum class BotKind { Random, Greedy, Smart, Novice };
// "random", "greedy", "smart" or "novice"; anything else is Greedy.
BotKind ParseBotKind(const std::string& name);

// The exit status of a process ended by RunOptions::dieAtTick: that of a process killed by SIGKILL.
inline constexpr int DiedExitCode = 137;

struct RunOptions {
    std::uint64_t seed = platform::Random::DefaultSeed;
    BotKind bot = BotKind::Greedy;
    int runs = 1;
    // How the frames come: the game runs the same ticks at every rate, the bot looks once a frame.
    double frameRate = 60;
    double frameJitter = 0;  // percent of a frame's time, drawn at random either way
    bool fastSpeed = true;   // the battle's speed toggle, kept on or off for every battle
    // Wins never end a run, so a strong team could play on for ever: from this turn on the bot
    // sells its team and loses the remaining hearts.
    int maxTurns = 100;
    // A scene that lasts longer, or in the battle a turn, is reported as stuck. The battle's own rules
    // end every battle within its turn limit, so this is a fault of the game, never a long battle.
    long maxTicksPerScene = 40000;  // eleven minutes of game time
    // The run is saved in this file as the game saves it, and resumed from it when it holds one.
    // The bot's own notes of the turn (its moves and rolls so far, the team it sent to battle) are
    // kept beside it in "<file>.bot", as a player remembers what they did.
    std::string save;
    // The process ends abruptly once the engine has run this many ticks, as a kill would end it
    // (nothing flushed or closed); 0 never.
    std::uint64_t dieAtTick = 0;
    // Tests drop the engine instead: the run then stops there as stuck runs do, with an error.
    bool dieByExit = true;
};

// What one battle ended with, as printed.
struct TurnRecord {
    int turn = 0;
    std::string result;  // "Win", "Defeat", "Draw"
    bool stalemate = false;  // a draw with both lines still standing: the battle was called off
    int hearts = 0;
    int wins = 0;
    std::string team;  // the team that went into the battle
    // The same team as asset ids, front first: each unit's template and its booster ("" for none).
    std::vector<std::string> unitIds;
    std::vector<std::string> boosterIds;
};

struct RunRecord {
    std::vector<TurnRecord> turns;
    int wins = 0;
    bool gaveUp = false;  // the run reached the give-up turn and the bot sold its team
};

class Bot;

// Plays runs on its own engine with the game's scenes.
class Session {
public:
    // `registerScenes` replaces the game's scene list (tests); by default RegisterGameScenes.
    explicit Session(const RunOptions& options, const std::function<void(platform::Engine&)>& registerScenes = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one whole run from the main menu back to it. Prints each turn to `out` if given.
    // Returns false (with `error` set) when the run gets stuck.
    bool PlayRun(RunRecord& record, std::FILE* out);
    const std::string& Error() const { return error; }
    long Ticks() const { return ticks; }
    // Moves of the smart bot that left the shop as it was: the game refused them.
    long RefusedMoves() const;

    platform::Engine& engine() { return *engine_; }

private:
    class SaveStore;
    RunOptions options;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<Bot> bot;
    std::string error;
    platform::FramePacing frameTimes;
    long ticks = 0;
};

// The command: plays `options.runs` runs, prints a line per turn, a summary per run and, for several
// runs, win and turn statistics. Returns the process exit code.
int PlayRuns(const RunOptions& options, std::FILE* out,
             const std::function<void(platform::Engine&)>& registerScenes = {});

std::string FormatTurn(const TurnRecord& turn);

}  // namespace headless
