#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bots/HeadlessRun.h"

// The balance report: many whole runs of one bot, folded into the figures a designer tunes the roster
// by. Each run is played from a seed of its own, derived from the report's seed and the run's index,
// and from a fresh process state, so a run's result does not depend on which runs came before it or
// which worker played it: the figures are the same for any number of workers.
namespace headless {

// Battles are counted by the turn they were fought on: turns 1-3, 4-6, 7-10, 11-20 and 21 on.
inline constexpr std::array<int, 5> TurnBucketStarts{1, 4, 7, 11, 21};
std::string TurnBucketName(std::size_t bucket);
std::size_t TurnBucketOf(int turn);

// Losses are counted turn by turn up to turn 40, and the later ones together ("41+"), so that a turn
// that is a wall shows.
inline constexpr int SingleTurns = 40;
inline constexpr std::size_t SingleTurnSlots = SingleTurns + 1;
std::string SingleTurnName(std::size_t slot);
std::size_t SingleTurnOf(int turn);
// The turn after which the hearts left are counted: how far a run's opening already decided it.
inline constexpr int EarlyTurn = 5;

// What the report keeps of one run: counts, and the ids in its final team (the last team that
// fought before the run ended or was given up). Battles of the give-up, fought with no team, are
// left out of the battle counts.
struct RunSummary {
    int turns = 0;  // battles played, the give-up's included
    int wins = 0;
    bool gaveUp = false;
    std::array<int, TurnBucketStarts.size()> battles{};
    std::array<int, TurnBucketStarts.size()> won{};
    int draws = 0;
    int stalemates = 0;  // draws called off with both lines standing
    std::array<int, SingleTurnSlots> foughtOn{};
    std::array<int, SingleTurnSlots> lostOn{};
    int heartsAfterEarlyTurn = -1;  // after the battle of turn EarlyTurn; -1 when it was not fought
    std::vector<std::string> units;     // distinct template ids, sorted
    std::vector<std::string> boosters;  // distinct booster ids, sorted
    std::string error;                  // set when the run got stuck
    int faults = 0;                     // routines that ended by an uncaught error during the run

    nlohmann::json ToJson() const;
    static RunSummary FromJson(const nlohmann::json& json);
};

RunSummary Summarise(const RunRecord& run, int maxTurns);

// The figures of many runs. Only counts and histograms are kept, so memory does not grow with the
// number of runs, and adding runs in any order gives the same figures.
class BalanceTally {
public:
    // `index` is the run's number; of stuck runs the report names the one with the smallest.
    void Add(const RunSummary& run, std::size_t index);

    long Runs() const { return runs; }
    long StuckRuns() const { return stuck; }
    const std::string& FirstError() const { return firstError; }
    // Uncaught routine errors over all runs, and the smallest run number (from 1) that had one.
    long Faults() const { return faults; }
    std::size_t FirstFaultRun() const { return firstFaultIndex + 1; }
    long Battles() const;
    double BattlesWonShare() const;
    double DrawShare() const;
    double StalemateShare() const;
    // The smallest run length (in battles) that at least a share p of the runs do not exceed.
    int RunTurnsPercentile(double p) const;
    int EndWinsPercentile(double p) const;
    double MeanEndWins() const;
    double ShareReaching10Wins() const;
    double ShareWinningABattle() const;
    double ShareReachingGiveUp() const;
    long BattlesOn(std::size_t slot) const { return foughtOn[slot]; }
    // Defeats among the battles of a single turn (SingleTurnOf); draws are not defeats.
    double LossShareOn(std::size_t slot) const;
    // Share of the runs by the hearts they had left after turn EarlyTurn.
    std::map<int, double> HeartsAfterEarlyTurn() const;
    const std::map<int, long>& RunTurnsHistogram() const { return runTurns; }
    // Share of the runs whose final team held each id, most often first; `ids` are listed even at 0.
    std::vector<std::pair<std::string, double>> FinalTeamShares(const std::vector<std::string>& ids) const;
    std::vector<std::pair<std::string, double>> FinalBoosterShares(const std::vector<std::string>& ids) const;

    // `units` and `boosters` are the ids the report lists, so that ones never in a final team show 0.
    nlohmann::json Json(const std::vector<std::string>& units, const std::vector<std::string>& boosters) const;
    void Print(std::FILE* out, const std::vector<std::string>& units, const std::vector<std::string>& boosters,
               int maxTurns) const;

private:
    static int Percentile(const std::map<int, long>& histogram, long total, double p);
    std::vector<std::pair<std::string, double>> SharesOf(const std::vector<std::string>& ids,
                                                         const std::map<std::string, long>& counts) const;
    double Share(long count) const { return runs == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(runs); }

    long runs = 0;
    long stuck = 0;
    long faults = 0;
    std::size_t firstFaultIndex = 0;
    std::size_t firstErrorIndex = 0;
    std::string firstError;
    std::map<int, long> runTurns;  // run length -> runs
    std::map<int, long> endWins;   // wins at the end -> runs
    std::array<long, TurnBucketStarts.size()> battles{};
    std::array<long, TurnBucketStarts.size()> won{};
    long draws = 0;
    long stalemates = 0;
    std::array<long, SingleTurnSlots> foughtOn{};
    std::array<long, SingleTurnSlots> lostOn{};
    std::map<int, long> heartsAfterEarlyTurn;  // hearts -> runs
    long reaching10Wins = 0;
    long winningABattle = 0;
    long gaveUp = 0;
    std::map<std::string, long> unitRuns;
    std::map<std::string, long> boosterRuns;
};

// The seed of run `index` of a report seeded with `seed`.
std::uint64_t RunSeed(std::uint64_t seed, std::size_t index);

// Plays `runs` runs with the options of `run` (its seed is the report's) on `jobs` worker processes,
// each playing every jobs-th run; with one job the runs are played in this process. `progress` is
// called with the runs done so far after each run. The content must be loaded.
BalanceTally PlayBalance(const RunOptions& run, int runs, int jobs,
                         const std::function<void(long done, long total)>& progress = {},
                         const std::function<void(platform::Engine&)>& registerScenes = {});

}  // namespace headless
