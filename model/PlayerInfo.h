#pragma once

#include <cstdint>
#include <string>

namespace Storage {

// The run's counters, held by the run state.
struct PlayerInfo {
    static inline const std::string Nickname = "Player";
    std::int32_t heartsCount = 5;  // the run goes on while above 0
    std::int32_t timeCount = 1;    // current turn, from 1
    std::int32_t winCount = 0;
    bool lostBattle = false;  // the last battle was a defeat; kept across runs
    // The extra heart has been offered in this run; it is offered once a run.
    bool extraLifeOffered = false;

    // A new run: hearts 5, turn 1, wins 0, the extra heart not offered yet. lostBattle stays.
    void ResetValues() {
        const bool lost = lostBattle;
        *this = PlayerInfo();
        lostBattle = lost;
    }
};

}  // namespace Storage
