/*
 * Checks the run of the day: how it starts, which result counts and which lines describe it. Begin
 * prepares the shared Storage::Run() for a day, Finish records the result in the preferences, and
 * the line functions are read after each step, so the order of calls within a test matters.
 */
#include "game/DailyRun.h"

#include <gtest/gtest.h>

#include "model/RunState.h"
#include "platform/Preferences.h"
#include "tests/common/TestWorld.h"

namespace {

using Game::DailyRun;

class DailyRunTest : public test::GameTest {
protected:
    static constexpr DailyRun::Day Jan5{2027, 1, 5};
    static constexpr DailyRun::Day Jan6{2027, 1, 6};
    // A run of the day that ends with these results.
    void Play(DailyRun::Day day, int wins, int battles) {
        DailyRun::Begin(day);
        DailyRun::Finish(wins, battles);
    }
    int Pref(const char* key) { return platform::Preferences::Current().GetInt(key); }
};

TEST_F(DailyRunTest, EveryRunOfADayStartsFromTheSameStateWhateverCameBefore) {
    auto& run = Storage::Run();
    run.playerInfo.lostBattle = true;
    run.random.Range(0, 100);
    run.coachLessons = 3;
    DailyRun::Begin(Jan5);
    // A copy, while run is a reference to the shared state. It keeps the state of the first start,
    // random stream included, for comparison with the second.
    Storage::RunState first = run;
    run.playerInfo.winCount = 4;
    run.random.Range(0, 100);
    DailyRun::Begin(Jan5);
    // Such a wide range makes it very unlikely that two different streams would agree by chance.
    EXPECT_EQ(run.random.Range(0, 1 << 30), first.random.Range(0, 1 << 30));
    EXPECT_FALSE(run.playerInfo.lostBattle);
    EXPECT_EQ(run.playerInfo.winCount, 0);
    EXPECT_EQ(run.coachLessons, 3u) << "what the player has learnt goes on";
    EXPECT_EQ(run.dailyDay, 20270105);
    EXPECT_FALSE(first.dailyPractice);
    EXPECT_TRUE(run.dailyPractice) << "the second run of the day";
    DailyRun::Begin(Jan6);
    EXPECT_NE(run.random.Range(0, 1 << 30), Storage::RunState(Jan5.Seed()).random.Range(0, 1 << 30));
    run.ResetAll();
    EXPECT_EQ(run.dailyDay, 0) << "Play after a daily run is a run of its own";
}

TEST_F(DailyRunTest, OnlyTheFirstRunOfADayCountsAndTheBestIsMostWinsThenFewestBattles) {
    EXPECT_EQ(DailyRun::ButtonLine(Jan5), "Jan 5 · not played yet");
    // Begin alone uses up the day's counted run, even before any result is in.
    DailyRun::Begin(Jan5);
    EXPECT_EQ(DailyRun::ButtonLine(Jan5), "Jan 5 · played: again is practice");
    DailyRun::Finish(3, 12);
    EXPECT_EQ(DailyRun::ButtonLine(Jan5), "Jan 5 · 3 🏆 in 12 battles");
    EXPECT_EQ(DailyRun::SummaryLine(), "📅 Daily run of 5 January 2027");
    Play(Jan5, 9, 20);  // practice
    EXPECT_EQ(DailyRun::SummaryLine(), "📅 Daily run of 5 January 2027 · practice");
    EXPECT_EQ(Pref(DailyRun::WinsKey), 3);
    EXPECT_EQ(Pref(DailyRun::TurnsKey), 12);

    Play(Jan6, 3, 10);  // as many wins in fewer battles: better
    EXPECT_EQ(Pref(DailyRun::BestDayKey), 20270106);
    EXPECT_EQ(DailyRun::ButtonLine(Jan6), "Jan 6 · 3 🏆 in 10 battles");
    // Fewer battles do not help here: wins are compared first, and 2 is less than 3. The line
    // therefore adds the best of another day.
    Play({2027, 1, 7}, 2, 5);
    EXPECT_EQ(Pref(DailyRun::BestDayKey), 20270106);
    EXPECT_EQ(DailyRun::ButtonLine({2027, 1, 7}), "Jan 7 · 2 🏆 in 5 battles · best 3 🏆 in 10 battles (Jan 6)");

    Storage::Run().ResetAll();
    // ResetAll has cleared the day, so this result is ignored; otherwise 50 wins would become the
    // best.
    DailyRun::Finish(50, 60);  // a run that is not a daily one
    EXPECT_EQ(Pref(DailyRun::BestWinsKey), 3);
    EXPECT_EQ(DailyRun::SummaryLine(), "");
}

TEST_F(DailyRunTest, TodayIsTheUtcDateUnlessFixed) {
    DailyRun::FixedToday() = Jan6;
    EXPECT_EQ(DailyRun::Today().Number(), 20270106);
    // Emptying the optional brings the real date back, which can only be checked loosely.
    DailyRun::FixedToday().reset();
    const DailyRun::Day today = DailyRun::Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_EQ(DailyRun::Day::FromNumber(today.Number()).Number(), today.Number());
    EXPECT_EQ((DailyRun::Day{2027, 12, 31}).Long(), "31 December 2027");
}

}  // namespace
