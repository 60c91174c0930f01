/*
 * Checks the figures that sum up many bot runs, from a single battle up to the finished page. The
 * first tests build their data by hand: Turn makes the record of one battle, Summarise boils a
 * run's records down to a RunSummary, Ran writes such a summary directly, and a BalanceTally
 * collects summaries together with their run index before it is read through its getters, Json or
 * BalancePage. The later tests, on BalanceRunTest, let PlayBalance play short runs, and compare
 * tallies across worker counts or plant a fault in a scene. Expected shares are written as
 * fractions, so the counts behind them stay visible.
 */
#include "app/bots/BalanceReport.h"

#include "app/bots/BalancePage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "scenes/GameScenes.h"
#include "tests/common/FrontendTest.h"

namespace {

using headless::BalanceTally;
using headless::RunRecord;
using headless::RunSummary;
using headless::TurnRecord;

// Units and boosters are parallel lists, one booster entry for each unit, so a test that passes
// its own team passes boosters of the same length.
TurnRecord Turn(int turn, const char* result, int wins, std::vector<std::string> units = {"Squire"},
                std::vector<std::string> boosters = {""}, int hearts = 5) {
    TurnRecord record;
    record.hearts = hearts;
    record.turn = turn;
    record.result = result;
    record.wins = wins;
    record.unitIds = std::move(units);
    record.boosterIds = std::move(boosters);
    return record;
}

// Books every battle in the first turn bucket, however long the run is, and leaves the per-turn
// arrays alone. Ran(30, 29) therefore counts as 30 battles in "1-3" and none in "21+". Tests that
// need battles on particular turns go through Turn and Summarise instead.
RunSummary Ran(int turns, int wins, std::vector<std::string> units = {}, bool gaveUp = false) {
    RunSummary run;
    run.turns = turns;
    run.wins = wins;
    run.gaveUp = gaveUp;
    run.units = std::move(units);
    run.battles[0] = turns;
    run.won[0] = wins;
    return run;
}

TEST(BalanceReportTest, TurnsFallIntoTheirBuckets) {
    const std::vector<std::pair<int, std::string>> cases{{1, "1-3"},   {3, "1-3"},   {4, "4-6"},   {6, "4-6"},
                                                         {7, "7-10"},  {10, "7-10"}, {11, "11-20"}, {20, "11-20"},
                                                         {21, "21+"}, {500, "21+"}};
    for (const auto& [turn, bucket] : cases) EXPECT_EQ(headless::TurnBucketName(headless::TurnBucketOf(turn)), bucket) << turn;
}

// With the cap at 12, turns 13 and 14 count towards the run's length of 7 but not towards its
// battles. Turn 1 falls into the first bucket, 4 and 5 into the second, 11 and 12 into the fourth,
// which gives {1, 2, 0, 2, 0}. The final team comes from turn 12, the last one fought before the
// give-up.
TEST(BalanceReportTest, ARunIsSummarisedByItsBattlesAndTheLastTeamThatFought) {
    RunRecord run;
    run.turns = {Turn(1, "Win", 1), Turn(4, "Draw", 1), Turn(5, "Draw", 1, {"Squire"}, {""}, 4), Turn(11, "Defeat", 1),
                 Turn(12, "Win", 2, {"Knight", "Squire", "Knight"}, {"Sword", "", "Sword"}),
                 // The give-up: the team is sold and the battles after the cap are fought with none.
                 Turn(13, "Defeat", 2, {}, {}), Turn(14, "Defeat", 2, {}, {})};
    run.wins = 2;
    run.gaveUp = true;
    // Index 2 is turn 5, one of the two draws: a stalemate is counted in both figures, so draws
    // stay at 2.
    run.turns[2].stalemate = true;
    const RunSummary summary = headless::Summarise(run, 12);
    EXPECT_EQ(summary.turns, 7);
    EXPECT_EQ(summary.wins, 2);
    EXPECT_TRUE(summary.gaveUp);
    EXPECT_EQ(summary.battles, (std::array<int, 5>{1, 2, 0, 2, 0}));
    EXPECT_EQ(summary.won, (std::array<int, 5>{1, 0, 0, 1, 0}));
    EXPECT_EQ(summary.draws, 2);
    EXPECT_EQ(summary.stalemates, 1);
    EXPECT_EQ(summary.heartsAfterEarlyTurn, 4);
    std::array<int, headless::SingleTurnSlots> fought{}, lost{};
    // Slots count from 0, so turn t sits at t - 1. Only turn 11 is marked lost; the draws on 4 and
    // 5 are fought but not lost.
    for (int turn : {1, 4, 5, 11, 12}) fought[static_cast<std::size_t>(turn - 1)] = 1;
    lost[10] = 1;
    EXPECT_EQ(summary.foughtOn, fought);  // the give-up's battles are left out
    EXPECT_EQ(summary.lostOn, lost);
    EXPECT_EQ(summary.units, (std::vector<std::string>{"Knight", "Squire"}));  // each kind once
    EXPECT_EQ(summary.boosters, (std::vector<std::string>{"Sword"}));

    // The round trip is compared as JSON text, so it covers the fields that ToJson writes.
    const RunSummary back = RunSummary::FromJson(summary.ToJson());
    EXPECT_EQ(back.ToJson(), summary.ToJson());
}

TEST(BalanceReportTest, FiguresOfATinyRoster) {
    BalanceTally tally;
    // Run lengths 5, 6, 7, 8, 30 and end wins 0, 2, 10, 11, 29.
    tally.Add(Ran(5, 0, {"Squire"}), 0);
    // Runs are added out of index order (0, 3, 1, 4, 2), so the percentiles can't lean on the
    // order of arrival.
    tally.Add(Ran(8, 11, {"Knight", "Squire"}), 3);
    tally.Add(Ran(6, 2, {"Squire"}), 1);
    tally.Add(Ran(30, 29, {"Knight"}, true), 4);
    tally.Add(Ran(7, 10, {}), 2);

    EXPECT_EQ(tally.Runs(), 5);
    EXPECT_EQ(tally.RunTurnsPercentile(0.5), 7);
    // Nearest rank over five sorted runs: 0.1 gives rank 1, which is 5 turns; 0.5 gives rank 3,
    // which is 7; 0.9 gives rank 5, which is 30.
    EXPECT_EQ(tally.RunTurnsPercentile(0.1), 5);
    EXPECT_EQ(tally.RunTurnsPercentile(0.9), 30);
    EXPECT_EQ(tally.EndWinsPercentile(0.5), 10);
    EXPECT_DOUBLE_EQ(tally.MeanEndWins(), 52.0 / 5);
    // End wins of 10, 11 and 29 reach ten, so 3 of 5; the run with exactly 10 counts.
    EXPECT_DOUBLE_EQ(tally.ShareReaching10Wins(), 0.6);
    EXPECT_DOUBLE_EQ(tally.ShareWinningABattle(), 0.8);
    EXPECT_DOUBLE_EQ(tally.ShareReachingGiveUp(), 0.2);
    EXPECT_EQ(tally.Battles(), 56);
    EXPECT_DOUBLE_EQ(tally.BattlesWonShare(), 52.0 / 56);

    const nlohmann::json json = tally.Json({"Knight", "Mage", "Squire"}, {"Sword"});
    EXPECT_EQ(json.at("runs"), 5);
    EXPECT_EQ(json.at("median_run_turns"), 7);
    // Shares are taken over all five runs, the one without a final team included: Squire stands in
    // three of them, Knight in two, and one run has both.
    EXPECT_DOUBLE_EQ(json.at("final_team_share").at("Squire").get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(json.at("final_team_share").at("Knight").get<double>(), 0.4);
    EXPECT_EQ(json.at("final_team_share").at("Mage"), 0.0);  // listed though never in a final team
    EXPECT_EQ(json.at("final_booster_share").at("Sword"), 0.0);
    // Equal to the overall share because Ran puts all 56 battles into this bucket.
    EXPECT_DOUBLE_EQ(json.at("battles_won_share_by_turn").at("1-3").get<double>(), 52.0 / 56);
    EXPECT_EQ(json.at("battles_won_share_by_turn").at("21+"), 0.0);  // no battles: no share
}

TEST(BalanceReportTest, LossesTurnByTurnAndHeartsAfterTheOpening) {
    // Turns 1-40 each on their own, every later one in "41+".
    const std::vector<std::pair<int, std::string>> slots{{1, "1"}, {2, "2"}, {40, "40"}, {41, "41+"}, {300, "41+"}};
    for (const auto& [turn, name] : slots) EXPECT_EQ(headless::SingleTurnName(headless::SingleTurnOf(turn)), name) << turn;

    // Three runs: turn 3 lost by two of them and drawn by the third (a draw is no defeat); turn 41
    // and 45 lost, 42 won; hearts after turn 5: 3, 3 and one run that never fought turn 5.
    BalanceTally tally;
    const auto run = [](std::vector<std::pair<int, const char*>> battles, int hearts5) {
        RunRecord record;
        // Only turn 5 takes hearts5, the other turns keep 5 hearts. A summary that read the hearts
        // from another turn would show 5 instead of 3. The third run never fights turn 5, so its 0
        // goes unused.
        for (const auto& [turn, result] : battles) record.turns.push_back(Turn(turn, result, 0, {"Squire"}, {""}, turn == 5 ? hearts5 : 5));
        // The cap of 100 lies above every turn used here, so no battle is left out as part of a
        // give-up.
        return headless::Summarise(record, 100);
    };
    tally.Add(run({{3, "Defeat"}, {5, "Win"}, {41, "Defeat"}, {42, "Win"}}, 3), 0);
    tally.Add(run({{3, "Defeat"}, {5, "Defeat"}, {45, "Defeat"}}, 3), 1);
    tally.Add(run({{3, "Draw"}}, 0), 2);
    // The argument is a slot, not a turn: 2 means turn 3, and 40 is the shared "41+" slot. That
    // one holds turns 41, 42 and 45, two of them lost, hence 2/3.
    EXPECT_EQ(tally.BattlesOn(2), 3);
    EXPECT_DOUBLE_EQ(tally.LossShareOn(2), 2.0 / 3);
    EXPECT_DOUBLE_EQ(tally.LossShareOn(4), 0.5);
    EXPECT_DOUBLE_EQ(tally.LossShareOn(40), 2.0 / 3);
    EXPECT_EQ(tally.LossShareOn(0), 0.0);  // no battles: no share
    // Divided by all three runs, not by the two that fought turn 5, so the shares add up to 2/3
    // and the missing run gets no entry.
    EXPECT_EQ(tally.HeartsAfterEarlyTurn(), (std::map<int, double>{{3, 2.0 / 3}}));

    const nlohmann::json json = tally.Json({}, {"Sword"});
    // Forty single turns and "41+": turns without a battle are listed as well.
    EXPECT_EQ(json.at("loss_share_by_turn").size(), 41u);
    EXPECT_DOUBLE_EQ(json.at("loss_share_by_turn").at("3").get<double>(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(json.at("loss_share_by_turn").at("41+").get<double>(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(json.at("hearts_after_turn_5").at("3").get<double>(), 2.0 / 3);
    EXPECT_EQ(json.at("final_booster_share").at("Sword"), 0.0);
}

TEST(BalanceReportTest, ThePageStandsAloneAndNamesWhatItShows) {
    BalanceTally tally;
    // One of the two runs reaches ten wins and each final team appears once, which yields the
    // 50.0% looked for below. The unit "Mage<" is there to show that names are escaped for HTML.
    tally.Add(Ran(7, 10, {"Knight"}), 0);
    tally.Add(Ran(5, 0, {"Squire"}), 1);
    const std::string page =
        headless::BalancePage(tally, {"smart", 42, "0.1", 100}, {"Knight", "Squire", "Mage<"}, {"Sword"});
    for (const char* shown : {"bot <b>smart</b>", "seed <b>42</b>", "<b>2</b> runs", "Tavrinel 0.1", "50.0%", "Mage&lt;"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    // Nothing fetched from elsewhere, nothing run.
    for (const char* absent : {"<script", "http:", "https:", "src=", "@import", "url("})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    // The closing tag and its newline are 8 characters, so nothing may follow them.
    EXPECT_EQ(page.rfind("</html>\n"), page.size() - 8);
}

TEST(BalanceReportTest, PercentilesOfOneRunAndOfAnEvenNumberOfRuns) {
    BalanceTally one;
    one.Add(Ran(9, 3), 0);
    EXPECT_EQ(one.RunTurnsPercentile(0.1), 9);
    EXPECT_EQ(one.RunTurnsPercentile(0.9), 9);
    BalanceTally four;
    for (int turns : {4, 1, 3, 2}) four.Add(Ran(turns, 0), static_cast<std::size_t>(turns));
    EXPECT_EQ(four.RunTurnsPercentile(0.5), 2);  // nearest rank: the 2nd of 4
    // Rank 0.9 * 4 = 3.6 is rounded up to the 4th.
    EXPECT_EQ(four.RunTurnsPercentile(0.9), 4);
    BalanceTally none;
    // An empty tally answers 0 instead of dividing by zero runs or battles.
    EXPECT_EQ(none.RunTurnsPercentile(0.5), 0);
    EXPECT_EQ(none.BattlesWonShare(), 0.0);
}

TEST(BalanceReportTest, StuckRunsAreCountedApartAndTheFirstIsNamed) {
    BalanceTally tally;
    RunSummary stuck = Ran(3, 1);
    stuck.error = "late";
    // A summary with an error is kept out of the runs and the battles, so only the 5 battles of
    // the last run count. The error named is that of the lowest index, not the first to arrive:
    // index 2 beats 7 and is shown counted from 1, as run 3.
    tally.Add(stuck, 7);
    stuck.error = "early";
    tally.Add(stuck, 2);
    tally.Add(Ran(5, 0), 0);
    EXPECT_EQ(tally.Runs(), 1);
    EXPECT_EQ(tally.StuckRuns(), 2);
    EXPECT_EQ(tally.FirstError(), "run 3: early");
    EXPECT_EQ(tally.Battles(), 5);
}

TEST(BalanceReportTest, RunSeedsDifferByIndexAndBySeed) {
    EXPECT_NE(headless::RunSeed(1, 0), headless::RunSeed(1, 1));
    // Simply adding seed and index would give 2 for both pairs and let neighbouring seeds share
    // runs.
    EXPECT_NE(headless::RunSeed(1, 1), headless::RunSeed(2, 0));
    EXPECT_EQ(headless::RunSeed(5, 3), headless::RunSeed(5, 3));
}

class BalanceRunTest : public test::FrontendTest {};

headless::RunOptions Short(headless::BotKind bot) {
    headless::RunOptions options;
    options.seed = 21;
    options.bot = bot;
    options.maxTurns = 3;  // the bot gives up from turn 4: every run is short
    return options;
}

TEST_F(BalanceRunTest, TheFiguresAreTheSameWhateverTheNumberOfWorkers) {
    for (headless::BotKind bot : {headless::BotKind::Greedy, headless::BotKind::Smart}) {
        std::vector<long> progress;
        const BalanceTally alone =
            headless::PlayBalance(Short(bot), 5, 1, [&](long done, long total) { progress.push_back(done * 100 + total); });
        EXPECT_EQ(progress, (std::vector<long>{105, 205, 305, 405, 505}));
        const BalanceTally three = headless::PlayBalance(Short(bot), 5, 3);
        const BalanceTally many = headless::PlayBalance(Short(bot), 5, 9);  // more workers than runs
        const std::vector<std::string> units{"Squire", "Mage"};
        EXPECT_EQ(alone.Json(units, {}).dump(), three.Json(units, {}).dump());
        EXPECT_EQ(alone.Json(units, {}).dump(), many.Json(units, {}).dump());
        EXPECT_EQ(alone.Runs(), 5);
        EXPECT_EQ(alone.StuckRuns(), 0) << alone.FirstError();
        // Five hearts to lose: every run plays at least five battles, and at most the cap's three count.
        EXPECT_GE(alone.RunTurnsPercentile(0.1), 5);
        EXPECT_LE(alone.Battles(), 5 * 3);
    }
}

// A fault planted in the main menu: every visit starts a routine that throws on its next frame.
class Faulty : public platform::Component {
public:
    void Start() override { StartRoutine(Throw()); }

private:
    static platform::Routine Throw() {
        // This wait makes Throw a coroutine. Without it the exception would leave Start directly
        // instead of arising when the routine is resumed.
        co_await platform::NextFrame{};
        throw std::runtime_error("planted");
    }
};

void FaultyScenes(platform::Engine& engine) {
    // Builds the usual menu first and adds the faulty object to it, so the runs can still be
    // played to their end.
    engine.RegisterScene("MainMenu", [](platform::Engine& e) {
        BuildMainMenuScene(e);
        e.CreateObject("Fault")->AddComponent<Faulty>();
    });
    engine.RegisterScene("Menu", BuildShopScene);
    engine.RegisterScene("Battle", BuildBattleScene);
}

TEST_F(BalanceRunTest, RoutineFaultsInWorkersAreCountedWithTheFirstRunThatHadOne) {
    for (const int jobs : {1, 2}) {
        const BalanceTally tally = headless::PlayBalance(Short(headless::BotKind::Greedy), 2, jobs, {}, FaultyScenes);
        EXPECT_EQ(tally.Runs(), 2);
        // A lower bound, since each further visit to the main menu plants another fault. The run
        // number below counts from 1.
        EXPECT_GE(tally.Faults(), 2) << "at least one a run, in the worker processes too";
        EXPECT_EQ(tally.FirstFaultRun(), 1u);
    }
    // The same runs with the usual scenes report none, so the faults above come from the planted
    // one.
    const BalanceTally clean = headless::PlayBalance(Short(headless::BotKind::Greedy), 2, 2);
    EXPECT_EQ(clean.Faults(), 0);
}

}  // namespace
