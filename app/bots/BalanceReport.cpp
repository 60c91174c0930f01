#include "app/bots/BalanceReport.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/Routine.h"

namespace headless {

// The range runs up to one below the next bucket's start, and the last bucket is open. With starts
// 1, 4 and 8 the names would be "1-3", "4-7" and "8+".
std::string TurnBucketName(std::size_t bucket) {
    const int first = TurnBucketStarts[bucket];
    if (bucket + 1 == TurnBucketStarts.size()) return fmt::format("{}+", first);
    return fmt::format("{}-{}", first, TurnBucketStarts[bucket + 1] - 1);
}

// Relies on the starts being in ascending order. With starts 1, 4 and 8, turn 5 passes the 4 and
// stops at the 8, giving bucket 1. A turn below the first start also lands in bucket 0.
std::size_t TurnBucketOf(int turn) {
    std::size_t bucket = 0;
    while (bucket + 1 < TurnBucketStarts.size() && turn >= TurnBucketStarts[bucket + 1]) ++bucket;
    return bucket;
}

std::string SingleTurnName(std::size_t slot) {
    return slot < static_cast<std::size_t>(SingleTurns) ? std::to_string(slot + 1) : fmt::format("{}+", SingleTurns + 1);
}

std::size_t SingleTurnOf(int turn) { return static_cast<std::size_t>(std::clamp(turn, 1, SingleTurns + 1) - 1); }

// [SECTION] One run.
nlohmann::json RunSummary::ToJson() const {
    return {{"turns", turns}, {"wins", wins},   {"gaveUp", gaveUp},   {"battles", battles}, {"won", won},
            {"draws", draws}, {"stalemates", stalemates}, {"foughtOn", foughtOn}, {"lostOn", lostOn},
            {"heartsAfterEarlyTurn", heartsAfterEarlyTurn}, {"units", units}, {"boosters", boosters}, {"error", error}, {"faults", faults}};
}

RunSummary RunSummary::FromJson(const nlohmann::json& json) {
    RunSummary run;
    json.at("turns").get_to(run.turns);
    json.at("wins").get_to(run.wins);
    json.at("gaveUp").get_to(run.gaveUp);
    json.at("battles").get_to(run.battles);
    json.at("won").get_to(run.won);
    json.at("draws").get_to(run.draws);
    json.at("stalemates").get_to(run.stalemates);
    json.at("foughtOn").get_to(run.foughtOn);
    json.at("lostOn").get_to(run.lostOn);
    json.at("heartsAfterEarlyTurn").get_to(run.heartsAfterEarlyTurn);
    json.at("units").get_to(run.units);
    json.at("boosters").get_to(run.boosters);
    json.at("error").get_to(run.error);
    json.at("faults").get_to(run.faults);
    return run;
}

RunSummary Summarise(const RunRecord& run, int maxTurns) {
    RunSummary summary;
    summary.turns = static_cast<int>(run.turns.size());
    summary.wins = run.wins;
    summary.gaveUp = run.gaveUp;
    const TurnRecord* last = nullptr;
    for (const TurnRecord& turn : run.turns) {
        if (turn.turn > maxTurns) continue;  // the give-up: no team fights
        const std::size_t bucket = TurnBucketOf(turn.turn);
        ++summary.battles[bucket];
        if (turn.result == "Win") ++summary.won[bucket];
        if (turn.result == "Draw") ++summary.draws;
        if (turn.stalemate) ++summary.stalemates;
        ++summary.foughtOn[SingleTurnOf(turn.turn)];
        if (turn.result == "Defeat") ++summary.lostOn[SingleTurnOf(turn.turn)];
        if (turn.turn == EarlyTurn) summary.heartsAfterEarlyTurn = turn.hearts;
        if (!turn.unitIds.empty()) last = &turn;
    }
    if (last) {
        const std::set<std::string> units(last->unitIds.begin(), last->unitIds.end());
        std::set<std::string> boosters(last->boosterIds.begin(), last->boosterIds.end());
        boosters.erase("");
        summary.units.assign(units.begin(), units.end());
        summary.boosters.assign(boosters.begin(), boosters.end());
    }
    return summary;
}

// [SECTION] Many runs.
void BalanceTally::Add(const RunSummary& run, std::size_t index) {
    if (run.faults > 0 && (faults == 0 || index < firstFaultIndex)) firstFaultIndex = index;
    faults += run.faults;
    if (!run.error.empty()) {
        if (stuck == 0 || index < firstErrorIndex) {
            firstErrorIndex = index;
            firstError = fmt::format("run {}: {}", index + 1, run.error);
        }
        ++stuck;
        return;
    }
    ++runs;
    ++runTurns[run.turns];
    ++endWins[run.wins];
    for (std::size_t b = 0; b < battles.size(); ++b) {
        battles[b] += run.battles[b];
        won[b] += run.won[b];
    }
    draws += run.draws;
    stalemates += run.stalemates;
    for (std::size_t t = 0; t < SingleTurnSlots; ++t) {
        foughtOn[t] += run.foughtOn[t];
        lostOn[t] += run.lostOn[t];
    }
    if (run.heartsAfterEarlyTurn >= 0) ++heartsAfterEarlyTurn[run.heartsAfterEarlyTurn];
    if (run.wins >= 10) ++reaching10Wins;
    if (run.wins >= 1) ++winningABattle;
    if (run.gaveUp) ++gaveUp;
    for (const std::string& unit : run.units) ++unitRuns[unit];
    for (const std::string& booster : run.boosters) ++boosterRuns[booster];
}

long BalanceTally::Battles() const {
    long total = 0;
    for (long count : battles) total += count;
    return total;
}

// Draws stay in the divisor, so they lower this share just as losses do. With no battles the
// result is 0 instead of a division by zero.
double BalanceTally::BattlesWonShare() const {
    long total = 0;
    for (long count : won) total += count;
    return Battles() == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(Battles());
}

double BalanceTally::DrawShare() const {
    return Battles() == 0 ? 0.0 : static_cast<double>(draws) / static_cast<double>(Battles());
}

double BalanceTally::StalemateShare() const {
    return Battles() == 0 ? 0.0 : static_cast<double>(stalemates) / static_cast<double>(Battles());
}

// Walks the histogram in rising order, adding up counts until the rank is reached. For p 0.5 and 5
// runs the rank is 3; with counts 2:1, 4:2 and 7:2 the sum goes 1, 3, so the answer is 4. The 1e-9
// keeps a product that rounding put just above a whole number from moving up a rank. An empty
// histogram gives 0.
int BalanceTally::Percentile(const std::map<int, long>& histogram, long total, double p) {
    // Nearest rank: the value of the ceil(p * total)-th smallest run, at least the first.
    const long rank = std::max(1L, static_cast<long>(std::ceil(p * static_cast<double>(total) - 1e-9)));
    long seen = 0;
    for (const auto& [value, count] : histogram) {
        seen += count;
        if (seen >= rank) return value;
    }
    return 0;
}

int BalanceTally::RunTurnsPercentile(double p) const { return Percentile(runTurns, runs, p); }
int BalanceTally::EndWinsPercentile(double p) const { return Percentile(endWins, runs, p); }

double BalanceTally::MeanEndWins() const {
    double sum = 0;
    for (const auto& [wins, count] : endWins) sum += static_cast<double>(wins) * static_cast<double>(count);
    return runs == 0 ? 0.0 : sum / static_cast<double>(runs);
}

double BalanceTally::ShareReaching10Wins() const { return Share(reaching10Wins); }
double BalanceTally::ShareReachingGiveUp() const { return Share(gaveUp); }

double BalanceTally::LossShareOn(std::size_t slot) const {
    return foughtOn[slot] == 0 ? 0.0 : static_cast<double>(lostOn[slot]) / static_cast<double>(foughtOn[slot]);
}

std::map<int, double> BalanceTally::HeartsAfterEarlyTurn() const {
    std::map<int, double> shares;
    for (const auto& [hearts, count] : heartsAfterEarlyTurn) shares[hearts] = Share(count);
    return shares;
}
double BalanceTally::ShareWinningABattle() const { return Share(winningABattle); }

namespace {
// Joins the given ids with those that were counted, sorted and without duplicates. An id that no
// run ended with is still listed, with 0, and a counted id absent from the given list is not lost.
std::vector<std::string> Listed(const std::vector<std::string>& ids, const std::map<std::string, long>& counts) {
    std::set<std::string> all(ids.begin(), ids.end());
    for (const auto& [id, count] : counts) all.insert(id);
    return {all.begin(), all.end()};
}

long CountOf(const std::map<std::string, long>& counts, const std::string& id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}
}  // namespace

std::vector<std::pair<std::string, double>> BalanceTally::SharesOf(const std::vector<std::string>& ids,
                                                                   const std::map<std::string, long>& counts) const {
    std::vector<std::pair<std::string, double>> shares;
    for (const std::string& id : Listed(ids, counts)) shares.emplace_back(id, Share(CountOf(counts, id)));
    std::stable_sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return shares;
}

std::vector<std::pair<std::string, double>> BalanceTally::FinalTeamShares(const std::vector<std::string>& ids) const {
    return SharesOf(ids, unitRuns);
}

std::vector<std::pair<std::string, double>> BalanceTally::FinalBoosterShares(const std::vector<std::string>& ids) const {
    return SharesOf(ids, boosterRuns);
}

nlohmann::json BalanceTally::Json(const std::vector<std::string>& units, const std::vector<std::string>& boosters) const {
    nlohmann::json byTurn = nlohmann::json::object();
    nlohmann::json battlesByTurn = nlohmann::json::object();
    for (std::size_t b = 0; b < battles.size(); ++b) {
        battlesByTurn[TurnBucketName(b)] = battles[b];
        byTurn[TurnBucketName(b)] =
            battles[b] == 0 ? 0.0 : static_cast<double>(won[b]) / static_cast<double>(battles[b]);
    }
    nlohmann::json lossByTurn = nlohmann::json::object();
    for (std::size_t t = 0; t < SingleTurnSlots; ++t) lossByTurn[SingleTurnName(t)] = LossShareOn(t);
    nlohmann::json hearts = nlohmann::json::object();
    for (const auto& [left, share] : HeartsAfterEarlyTurn()) hearts[std::to_string(left)] = share;
    nlohmann::json unitShare = nlohmann::json::object();
    for (const auto& [id, share] : FinalTeamShares(units)) unitShare[id] = share;
    nlohmann::json boosterShare = nlohmann::json::object();
    for (const auto& [id, share] : FinalBoosterShares(boosters)) boosterShare[id] = share;
    return {
        {"runs", runs},
        {"stuck_runs", stuck},
        {"median_run_turns", RunTurnsPercentile(0.5)},
        {"p10_run_turns", RunTurnsPercentile(0.1)},
        {"p90_run_turns", RunTurnsPercentile(0.9)},
        {"battles", Battles()},
        {"battles_by_turn", battlesByTurn},
        {"battles_won_share", BattlesWonShare()},
        {"battles_won_share_by_turn", byTurn},
        {"loss_share_by_turn", lossByTurn},
        {"hearts_after_turn_5", hearts},
        {"draws", draws},
        {"draw_share", DrawShare()},
        {"stalemate_draws", stalemates},
        {"stalemate_share", StalemateShare()},
        {"median_end_wins", EndWinsPercentile(0.5)},
        {"p10_end_wins", EndWinsPercentile(0.1)},
        {"p90_end_wins", EndWinsPercentile(0.9)},
        {"mean_end_wins", MeanEndWins()},
        {"share_winning_a_battle", ShareWinningABattle()},
        {"share_reaching_10_wins", ShareReaching10Wins()},
        {"share_reaching_give_up", ShareReachingGiveUp()},
        {"final_team_share", unitShare},
        {"final_booster_share", boosterShare},
    };
}

void BalanceTally::Print(std::FILE* out, const std::vector<std::string>& units, const std::vector<std::string>& boosters,
                         int maxTurns) const {
    const auto percent = [](double share) { return fmt::format("{:.1f}%", 100.0 * share); };
    std::fprintf(out, "runs %ld\n", runs);
    if (stuck > 0) std::fprintf(out, "stuck runs %ld (left out of the figures); first: %s\n", stuck, firstError.c_str());
    std::string line = "battles won by turn:";
    for (std::size_t b = 0; b < battles.size(); ++b)
        line += fmt::format("  {} {} of {}", TurnBucketName(b),
                            percent(battles[b] == 0 ? 0.0 : static_cast<double>(won[b]) / static_cast<double>(battles[b])),
                            battles[b]);
    std::fprintf(out, "%s\n", line.c_str());
    std::fprintf(out, "battles won: %s of %ld; draws %ld (%s), of which called off with both lines standing %ld (%s)\n",
                 percent(BattlesWonShare()).c_str(), Battles(), draws, percent(DrawShare()).c_str(), stalemates,
                 percent(StalemateShare()).c_str());
    std::fprintf(out, "run length (battles): median %d  p10 %d  p90 %d\n", RunTurnsPercentile(0.5),
                 RunTurnsPercentile(0.1), RunTurnsPercentile(0.9));
    std::fprintf(out, "wins at the end: median %d  p10 %d  p90 %d  mean %.2f\n", EndWinsPercentile(0.5),
                 EndWinsPercentile(0.1), EndWinsPercentile(0.9), MeanEndWins());
    std::fprintf(out, "runs winning a battle: %s; reaching 10 wins: %s; reaching the give-up turn (%d): %s\n",
                 percent(ShareWinningABattle()).c_str(), percent(ShareReaching10Wins()).c_str(), maxTurns,
                 percent(ShareReachingGiveUp()).c_str());
    line = "battles lost by turn:";
    for (std::size_t t = 0; t < SingleTurnSlots; ++t)
        if (foughtOn[t] > 0) line += fmt::format(" {} {},", SingleTurnName(t), percent(LossShareOn(t)));
    if (line.back() == ',') line.pop_back();
    std::fprintf(out, "%s\n", line.c_str());
    line = fmt::format("hearts left after turn {}:", EarlyTurn);
    for (const auto& [left, share] : HeartsAfterEarlyTurn()) line += fmt::format(" {} {},", left, percent(share));
    if (line.back() == ',') line.pop_back();
    std::fprintf(out, "%s\n", line.c_str());
    const auto shares = [&](const char* what, const std::vector<std::pair<std::string, double>>& listed) {
        std::string text = fmt::format("{} in final teams:", what);
        for (const auto& [id, share] : listed) text += fmt::format(" {} {},", id, percent(share));
        if (!listed.empty()) text.pop_back();
        std::fprintf(out, "%s\n", text.c_str());
    };
    shares("units", FinalTeamShares(units));
    shares("boosters", FinalBoosterShares(boosters));
}

// [SECTION] Playing the runs.
std::uint64_t RunSeed(std::uint64_t seed, std::size_t index) {
    // splitmix64 of the pair, so neighbouring seeds and indices give unrelated runs.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (static_cast<std::uint64_t>(index) + 1);
    // Multiplication wraps at 64 bits, which the mixing relies on. Each step can be undone, so
    // under one seed two indices never get the same result.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

namespace {

RunSummary PlayOne(const RunOptions& run, std::size_t index, const std::function<void(platform::Engine&)>& registerScenes) {
    RunOptions options = run;
    options.seed = RunSeed(run.seed, index);
    options.runs = 1;
    // A fresh session restores the process-wide state, so the run does not depend on the ones before.
    const std::size_t faultsBefore = platform::Scheduler::UncaughtErrors();
    Session session(options, registerScenes);
    RunRecord record;
    const bool finished = session.PlayRun(record, nullptr);
    RunSummary summary = Summarise(record, run.maxTurns);
    if (!finished) summary.error = session.Error();
    summary.faults = static_cast<int>(platform::Scheduler::UncaughtErrors() - faultsBefore);
    return summary;
}

// A single write may take just part of the text, so this goes on from where it stopped. A write
// interrupted by a signal is tried again; any other failure returns false.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A worker process: plays runs first, first + step, ... and writes one JSON line per run.
[[noreturn]] void Work(int fd, const RunOptions& run, int runs, int first, int step,
                       const std::function<void(platform::Engine&)>& registerScenes) {
    int code = 0;
    try {
        // Workers take turns over the indices: with 10 runs and 4 jobs, the worker with first 1
        // plays 1, 5 and 9. No index is shared between two workers.
        for (int i = first; i < runs; i += step) {
            const nlohmann::json line{{"index", i}, {"run", PlayOne(run, static_cast<std::size_t>(i), registerScenes).ToJson()}};
            if (!WriteAll(fd, line.dump() + "\n")) {
                code = 2;
                break;
            }
        }
    } catch (const std::exception& error) {
        // An exception must not unwind into the parent's code copied by the fork, so it is sent as
        // a failure line that makes PlayBalance throw.
        WriteAll(fd, nlohmann::json{{"failure", error.what()}}.dump() + "\n");
        code = 1;
    }
    ::close(fd);
    // Skips the parent's exit handlers and buffers, which this copy of the process must not run.
    ::_exit(code);
}

// The parent's side of a worker: `fd` is the reading end of its pipe, and `pending` keeps the
// bytes of a line that has not fully arrived.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

}  // namespace

// Returns the tally of all runs or throws std::runtime_error; a run that merely got stuck is part
// of the tally and does not throw. `progress`, if given, is called in this process after each run,
// with the runs done and the total.
BalanceTally PlayBalance(const RunOptions& run, int runs, int jobs, const std::function<void(long, long)>& progress,
                         const std::function<void(platform::Engine&)>& registerScenes) {
    BalanceTally tally;
    // No more workers than runs. The inner max keeps the upper bound at 1 for 0 runs, since clamp
    // needs its bounds in order.
    jobs = std::clamp(jobs, 1, std::max(runs, 1));
#ifdef __EMSCRIPTEN__
    jobs = 1;  // the browser build has no processes to start; the figures are the same with one
#endif
    long done = 0;
    const auto add = [&](const RunSummary& summary, std::size_t index) {
        tally.Add(summary, index);
        ++done;
        if (progress) progress(done, runs);
    };
    if (jobs == 1) {
        for (int i = 0; i < runs; ++i) add(PlayOne(run, static_cast<std::size_t>(i), registerScenes), static_cast<std::size_t>(i));
        return tally;
    }

    std::fflush(nullptr);  // a child must not write the parent's buffered output again
    std::vector<Worker> workers;
    // A failure to start a worker is noted here and thrown at the end, so workers already started
    // are still read out and waited for.
    std::string failure;
    for (int k = 0; k < jobs; ++k) {
        int ends[2];
        if (::pipe(ends) != 0) {
            failure = fmt::format("cannot make a pipe for worker {}: {}", k + 1, std::strerror(errno));
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure = fmt::format("cannot start worker {}: {}", k + 1, std::strerror(errno));
            ::close(ends[0]);
            ::close(ends[1]);
            break;
        }
        if (pid == 0) {
            ::close(ends[0]);
            // The fork copied the reading ends of the earlier workers' pipes. If they stayed open
            // here, those workers would not notice the parent closing its own.
            for (const Worker& other : workers) ::close(other.fd);
            Work(ends[1], run, runs, k, jobs, registerScenes);
        }
        ::close(ends[1]);
        // The writing end was closed just above: while the parent held it, read would not report
        // the end of the stream, and later children would inherit it.
        workers.push_back({pid, ends[0], {}});
    }

    // open[k] belongs to workers[k]. A finished pipe is not removed but gets fd -1, which poll
    // skips, so the indices keep matching.
    std::vector<pollfd> open;
    for (const Worker& worker : workers) open.push_back({worker.fd, POLLIN, 0});
    std::size_t openCount = open.size();
    char buffer[1 << 14];
    while (openCount > 0) {
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            failure = fmt::format("waiting for the workers failed: {}", std::strerror(errno));
            break;
        }
        for (std::size_t k = 0; k < open.size(); ++k) {
            // A hang-up without data also sets revents; it has to be read so that the end of the
            // stream is seen and the pipe closed.
            if (open[k].fd < 0 || open[k].revents == 0) continue;
            const ssize_t n = ::read(open[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(open[k].fd);
                open[k].fd = -1;
                --openCount;
                continue;
            }
            std::string& pending = workers[k].pending;
            pending.append(buffer, static_cast<std::size_t>(n));
            // A read can bring several lines and end inside one. If A, B and the start of C arrive
            // together, A and B are handled and C waits for the next read. The erase is the loop's
            // step, so it runs after `continue` too.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const nlohmann::json line = nlohmann::json::parse(pending.substr(0, end));
                if (line.contains("failure")) {
                    failure = fmt::format("worker {} failed: {}", k + 1, line.at("failure").get<std::string>());
                    continue;
                }
                add(RunSummary::FromJson(line.at("run")), line.at("index").get<std::size_t>());
            }
        }
    }
    // Pipes are still open here only when poll failed. They are closed before the wait, or a
    // worker blocked on a full pipe would never exit.
    for (const pollfd& entry : open)
        if (entry.fd >= 0) ::close(entry.fd);
    for (std::size_t k = 0; k < workers.size(); ++k) {
        int status = 0;
        while (::waitpid(workers[k].pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An earlier failure is kept, as a worker's own message says more than its exit status.
        if (failure.empty() && WIFSIGNALED(status))
            failure = fmt::format("worker {} was killed by signal {}", k + 1, WTERMSIG(status));
        else if (failure.empty() && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            failure = fmt::format("worker {} stopped with status {}", k + 1, WEXITSTATUS(status));
    }
    // Catches runs lost without a worker reporting trouble; stuck runs count as done, so they do
    // not set this off.
    if (failure.empty() && done != runs) failure = fmt::format("only {} of {} runs came back", done, runs);
    if (!failure.empty()) throw std::runtime_error(failure);
    return tally;
}

}  // namespace headless
