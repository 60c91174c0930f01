#pragma once

#include <cstdint>
#include <vector>

// The authored numbers of a run that are not templates: the coins every shop turn starts with, the
// tier schedule (on each listed turn the highest tier on offer rises by one) and the turns a battle
// may last before it is called a draw. Content holds at most one
// "RunSettings" asset; fields it leaves out, or content without one, keep the values below.
struct RunSettings {
    std::int32_t startingCoins = 10;
    std::vector<std::int32_t> tierSchedule{3, 5, 7};
    // About as long as a player watches a battle on auto-play at fast speed (a few minutes).
    std::int32_t battleTurnLimit = 200;
    // From this turn on every enemy unit gets, for each turn since the one before it, this share of its
    // template's health and damage on top (in percent; 0: none). The enemy's own growth, by experience,
    // stops at the roster's top level; this keeps the challenge rising so that every run ends.
    std::int32_t enemyGrowthFromTurn = 1;
    std::int32_t enemyGrowthPercentPerTurn = 0;

    // Limits the reader enforces, so that a typo cannot make a purse or a schedule no run can use.
    static constexpr std::int32_t MaxStartingCoins = 1000;
    static constexpr std::int32_t MaxScheduledTurn = 1000;
    static constexpr std::size_t MaxScheduleLength = 32;
    static constexpr std::int32_t MaxBattleTurnLimit = 1000;
    static constexpr std::int32_t MaxEnemyGrowthPercent = 1000;

    // The share (in percent) of its template's stats an enemy unit gets on top on `turn`.
    std::int32_t EnemyGrowthPercent(std::int32_t turn) const {
        return turn < enemyGrowthFromTurn ? 0 : (turn - enemyGrowthFromTurn + 1) * enemyGrowthPercentPerTurn;
    }
};
