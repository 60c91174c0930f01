#pragma once

#include <cstdint>
#include <string>

namespace Storage {

// The run's counters. Process-wide: they survive scene loads and are never saved.
class PlayerInfo {
public:
    static const std::string Nickname;  // "Player"
    static std::int32_t heartsCount;    // the run goes on while above 0
    static std::int32_t timeCount;      // current turn, from 1
    static std::int32_t winCount;
    static bool lostBattle;  // the last battle was a defeat; kept across runs
    // The extra heart has been offered in this run; it is offered once a run.
    static bool extraLifeOffered;

    // A new run: hearts 5, turn 1, wins 0, the extra heart not offered yet. lostBattle stays.
    static void ResetValues();
    // Process start, lostBattle included. For tests.
    static void RestoreInitialValues();
};

}  // namespace Storage
