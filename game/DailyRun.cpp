/*
 * Runs the daily challenge: the date seeds the run state, and the preferences remember how the day
 * went. Begin claims the day and replaces Storage::Run(); Finish depends on the dailyDay and
 * dailyPractice it sets there, so Begin must come first. Stored wins of -1 mean begun but not
 * finished, and a best day of 0 means no best yet. The two text methods only read this state.
 */
#include "game/DailyRun.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "model/RunState.h"
#include "platform/Preferences.h"

namespace Game {

namespace {
constexpr std::array<const char*, 12> Months{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};

std::string Result(int wins, int battles) {
    return fmt::format("{} \U0001f3c6 in {} {}", wins, battles, battles == 1 ? "battle" : "battles");
}

// 5 wins in 9 battles beat 5 in 10, and also 4 in 6. An equal result is not better, so the earlier
// best day stays.
bool Better(int wins, int battles, int thanWins, int thanBattles) {
    return wins > thanWins || (wins == thanWins && battles < thanBattles);
}
}  // namespace

// Undoes Number(): 20270105 gives 2027, then 202701 % 100 = 1, then 20270105 % 100 = 5.
DailyRun::Day DailyRun::Day::FromNumber(int number) { return {number / 10000, number / 100 % 100, number % 100}; }

std::string DailyRun::Day::Short() const {
    // (month + 11) % 12 maps 1 to index 0 and 12 to index 11, and keeps month 0 inside the array
    // too. The .3 precision cuts the name to three letters.
    return fmt::format("{:.3} {}", Months[static_cast<std::size_t>((month + 11) % 12)], day);
}

std::string DailyRun::Day::Long() const {
    return fmt::format("{} {} {}", day, Months[static_cast<std::size_t>((month + 11) % 12)], year);
}

std::optional<DailyRun::Day>& DailyRun::FixedToday() {
    static std::optional<Day> fixed;
    return fixed;
}

DailyRun::Day DailyRun::Today() {
    if (FixedToday()) return *FixedToday();
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{days};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

void DailyRun::Begin(Day day) {
    auto& preferences = platform::Preferences::Current();
    // Must be read before DayKey is overwritten below, or every run would look like practice.
    const bool practice = preferences.GetInt(DayKey) == day.Number();
    if (!practice) {
        preferences.SetInt(DayKey, day.Number());
        preferences.SetInt(WinsKey, -1);
        preferences.SetInt(TurnsKey, 0);
    }
    // Everything the shop and the battles draw on starts as for everyone else; only what the player
    // has learnt (the coach's lessons) goes on.
    auto& run = Storage::Run();
    // Saved first because the next line replaces the whole run state.
    const std::uint32_t lessons = run.coachLessons;
    run = Storage::RunState(day.Seed());
    run.coachLessons = lessons;
    run.dailyDay = day.Number();
    run.dailyPractice = practice;
}

void DailyRun::Finish(int wins, int battles) {
    const auto& run = Storage::Run();
    auto& preferences = platform::Preferences::Current();
    // Leaves the record alone for a run that is not daily, for practice, when another day has been
    // begun since, and when a result is already stored, so a second call changes nothing.
    if (run.dailyDay == 0 || run.dailyPractice || preferences.GetInt(DayKey) != run.dailyDay ||
        preferences.GetInt(WinsKey) >= 0)
        return;
    preferences.SetInt(WinsKey, wins);
    preferences.SetInt(TurnsKey, battles);
    // With no best day yet the first counted result is taken as it is, even with 0 wins.
    if (preferences.GetInt(BestDayKey) == 0 ||
        Better(wins, battles, preferences.GetInt(BestWinsKey), preferences.GetInt(BestTurnsKey))) {
        preferences.SetInt(BestDayKey, run.dailyDay);
        preferences.SetInt(BestWinsKey, wins);
        preferences.SetInt(BestTurnsKey, battles);
    }
}

std::string DailyRun::ButtonLine(Day day) {
    const auto& preferences = platform::Preferences::Current();
    std::string line = day.Short();
    if (preferences.GetInt(DayKey) != day.Number()) {
        line += " \u00b7 not played yet";
    } else if (const int wins = preferences.GetInt(WinsKey); wins < 0) {
        line += " \u00b7 played: again is practice";
    } else {
        line += " \u00b7 " + Result(wins, preferences.GetInt(TurnsKey));
    }
    if (const int best = preferences.GetInt(BestDayKey); best != 0 && best != day.Number())
        line += fmt::format(" \u00b7 best {} ({})", Result(preferences.GetInt(BestWinsKey), preferences.GetInt(BestTurnsKey)),
                            Day::FromNumber(best).Short());
    return line;
}

std::string DailyRun::SummaryLine() {
    const auto& run = Storage::Run();
    if (run.dailyDay == 0) return {};
    return fmt::format("\U0001f4c5 Daily run of {}{}", Day::FromNumber(run.dailyDay).Long(), run.dailyPractice ? " \u00b7 practice" : "");
}

}  // namespace Game
