#pragma once

#include <cstdint>
#include <vector>

#include "model/PlayerInfo.h"
#include "model/TemporaryStorage.h"
#include "model/UnitModifier.h"
#include "platform/Random.h"

namespace Storage {

// Everything of a run that outlives its scenes, in one place: what a save writes and what a new
// process starts from. Scenes read and write the fields directly; nothing else of the game is
// process-wide state of the run.
class RunState {
public:
    explicit RunState(std::uint64_t seed = platform::Random::DefaultSeed) : random(seed) {}

    PlayerInfo playerInfo;
    TemporaryStorage temporaryStorage;
    // TierController's highest tier on offer: 1 at a run's start, raised by the tier schedule.
    std::int32_t maxTier = 1;
    // CoinManager's coins held; every shop scene sets it from its purse's start amount.
    int coinCount = 0;
    // MasterMenu's modifiers for every unit offer drawn later in this run.
    std::vector<UnitModifier> shopsModifiers;
    // The shop coach's lessons done, a bit each: a coach that shows again goes on where the player is.
    std::uint32_t coachLessons = 0;
    // The game's one random stream: every draw of the rules comes from here.
    platform::Random random;
    // A daily run: its day as yyyymmdd (0: not a daily run), and whether it is a replay of a day
    // already played, which counts for nothing.
    std::int32_t dailyDay = 0;
    bool dailyPractice = false;
    // The shop scene being loaded comes back as it was at its last rest, its opening already done.
    // Set by resuming a saved run; never saved itself.
    bool resumingShop = false;

    // The main menu's reset of a new run: the counters and the carried lists as PlayerInfo and
    // TemporaryStorage reset them, no later-offer modifiers, tier 1, not a daily run. The last
    // defeat, the coins, the coach's progress and the random stream go on.
    void ResetAll();

    // The state of the process: a process starts with RunState{}, a command with its seed.
    static RunState& Current();
};

// The current run state.
inline RunState& Run() { return RunState::Current(); }

}  // namespace Storage
