#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Game {

// The run of the day: everybody who plays it on a day (in UTC) plays from the same seed, so the
// same decisions meet the same offers and battles. The first daily run of a day counts, and its
// result is kept in the preferences; another the same day is practice and counts for nothing.
class DailyRun {
public:
    // The counted run of the day in DayKey: its wins and the battles it took (wins -1: not over yet).
    static constexpr const char* DayKey = "DailyRun_Day";
    static constexpr const char* WinsKey = "DailyRun_Wins";
    static constexpr const char* TurnsKey = "DailyRun_Turns";
    // The best counted run of any day: most wins, then fewest battles for them.
    static constexpr const char* BestDayKey = "DailyRun_BestDay";
    static constexpr const char* BestWinsKey = "DailyRun_BestWins";
    static constexpr const char* BestTurnsKey = "DailyRun_BestTurns";

    struct Day {
        int year = 1970, month = 1, day = 1;
        int Number() const { return year * 10000 + month * 100 + day; }  // yyyymmdd
        static Day FromNumber(int number);
        std::uint64_t Seed() const { return static_cast<std::uint64_t>(Number()); }
        std::string Short() const;  // "Jan 5"
        std::string Long() const;   // "5 January 2027"
    };

    // The date in UTC, or the one fixed for tests and scripts.
    static Day Today();
    static std::optional<Day>& FixedToday();

    // Starts the day's run on a fresh run state: counted if no run of that day has begun, else practice.
    static void Begin(Day day);
    // Keeps the result of a counted daily run that is over; anything else is left alone.
    static void Finish(int wins, int battles);
    // What the main menu's button says under its name: the day and how its run went.
    static std::string ButtonLine(Day day);
    // What the run summary says of a daily run, or nothing for another run.
    static std::string SummaryLine();
};

}  // namespace Game
