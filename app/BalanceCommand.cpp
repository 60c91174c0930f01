// `tavrinel balance --runs N [--bot greedy|random|smart|novice] [--jobs J] [--seed S] [--json FILE] [--html FILE]`:
// plays N whole runs on J worker processes and prints the figures the roster is tuned by.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/Command.h"
#include "app/RunCommand.h"
#include "app/bots/BalancePage.h"
#include "app/bots/BalanceReport.h"
#include "model/Content.h"
#include "platform/Routine.h"

namespace {

// Registers a subcommand whose callback hands the parsed options to RunBalance, which sets the
// headless run up, lets PlayBalance fill a tally and then prints it. The same tally and the same
// id lists feed the text, JSON and HTML output, so the three agree. Diagnostics and progress go to
// stderr, leaving stdout to the figures. The exit status is 1 for a failed setup, play or write, 3
// for stuck runs, RoutineFault for routine errors alone, and 0 otherwise.
struct BalanceOptions {
    int runs = 1000;
    std::string bot = "smart";
    int jobs = 0;  // all cores
    std::uint64_t seed = platform::Random::DefaultSeed;
    int maxTurns = headless::RunOptions{}.maxTurns;
    std::string json;
    std::string html;
    std::string analytics;
};

// The ids a report lists: every unit and booster the shop can offer within the tier schedule.
void RosterIds(std::vector<std::string>& units, std::vector<std::string>& boosters) {
    // The bound is inclusive: with a highest shop tier of 6, a tier 6 unit is listed and a tier 7
    // one is left out. Ids are appended in the content's own order, and the vectors are not
    // cleared first.
    const int highestTier = Content::HighestShopTier();
    for (const UnitTemplate* unit : Content::UnitTemplates())
        if (unit->tier <= highestTier) units.push_back(Content::IdOf(unit));
    for (const BoosterTemplate* booster : Content::BoosterTemplates())
        if (booster->tier <= highestTier) boosters.push_back(Content::IdOf(booster));
}

int RunBalance(const AppOptions& app, const BalanceOptions& options) {
    if (!PrepareHeadless(app, options.analytics)) return 1;
    headless::RunOptions run;
    run.seed = options.seed;
    run.bot = headless::ParseBotKind(options.bot);
    run.maxTurns = options.maxTurns;
    run.frameRate = app.pace.frameRate;
    run.frameJitter = app.pace.frameJitter;
    run.fastSpeed = app.pace.Fast(true);
    // Zero can only be the default, since the flag's range starts at 1. hardware_concurrency may
    // itself return 0 when the count is unknown, hence the floor of one worker.
    const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // The progress line redraws itself on a terminal; elsewhere it is a line every tenth of the runs.
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    // Off a terminal a line appears only when the integer tenth changes: of 1000 runs, run 99
    // gives 0 and 0 and stays silent, run 100 gives 1 against 0 and prints. With fewer than ten
    // runs every finished run prints.
    const auto progress = [&](long done, long total) {
        if (terminal) std::fprintf(stderr, "\rbalance: %ld/%ld runs", done, total);
        else if (done * 10 / total != (done - 1) * 10 / total) std::fprintf(stderr, "balance: %ld/%ld runs\n", done, total);
        if (terminal && done == total) std::fprintf(stderr, "\n");
    };
    // Declared outside the try block because everything after it reads the tally.
    headless::BalanceTally tally;
    try {
        tally = headless::PlayBalance(run, options.runs, jobs, progress);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrinel: %s\n", error.what());
        return 1;
    }

    std::vector<std::string> units, boosters;
    RosterIds(units, boosters);
    std::printf("bot %s, seed %llu, %d jobs\n", options.bot.c_str(), static_cast<unsigned long long>(options.seed), jobs);
    tally.Print(stdout, units, boosters, options.maxTurns);
    // The stream is closed before it is tested, because buffered text may reach the disk only then
    // and a full disk would otherwise go unnoticed. A path that cannot be opened ends in the same
    // message.
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream file(path, std::ios::binary);
        file << text;
        file.close();
        if (!file) std::fprintf(stderr, "tavrinel: cannot write %s\n", path.c_str());
        return static_cast<bool>(file);
    };
    // A failed JSON write returns here, so the page is not attempted.
    if (!options.json.empty() && !write(options.json, tally.Json(units, boosters).dump(2) + "\n")) return 1;
    const headless::BalancePageHeader header{options.bot, options.seed, TAVRINEL_VERSION, options.maxTurns};
    if (!options.html.empty() && !write(options.html, headless::BalancePage(tally, header, units, boosters))) return 1;
    // The runs played on, but not as the game should: the figures are not to be trusted.
    if (tally.Faults() > 0)
        std::fprintf(stderr, "tavrinel: %ld uncaught errors in routines, the first in run %zu (the lines starting \"%s\")\n",
                     tally.Faults(), tally.FirstFaultRun(), std::string(platform::Scheduler::UncaughtErrorPrefix).c_str());
    // Checked after the reports are written, so the figures exist even when the command fails.
    // Stuck runs outrank routine faults: with both, both messages print and the status is 3.
    if (tally.StuckRuns() > 0) {
        std::fprintf(stderr, "tavrinel: %ld runs got stuck; %s\n", tally.StuckRuns(), tally.FirstError().c_str());
        return 3;
    }
    return tally.Faults() > 0 ? ExitStatus::RoutineFault : 0;
}

const CommandRegistrar registrar([](CLI::App& app, AppOptions& options) {
    // CLI11 keeps references to these fields and fills them during parsing, after this lambda has
    // returned. The callback's copy of the shared pointer keeps them alive until then.
    auto balance = std::make_shared<BalanceOptions>();
    CLI::App* command = app.add_subcommand("balance", "play many whole runs headless and print the balance figures");
    command->add_option("--runs", balance->runs, "number of runs")
        ->check(CLI::Range(1, FlagRange::MaxRuns))
        ->capture_default_str();
    command->add_option("--bot", balance->bot, "the bot that plays")
        ->check(CLI::IsMember({"random", "greedy", "smart", "novice"}))
        ->capture_default_str();
    command->add_option("--jobs", balance->jobs, "worker processes (default: one per core)")
        ->check(CLI::Range(1, 1024));
    command->add_option("--seed", balance->seed, "seed of the report; every run draws its own seed from it")
        ->check(SeedNumber())
        ->capture_default_str();
    command->add_option("--max-turns", balance->maxTurns, "wins never end a run: from this turn on the bot gives it up")
        ->check(CLI::Range(1, FlagRange::MaxTurn))
        ->capture_default_str();
    command->add_option("--json", balance->json, "also write the figures to this file as JSON");
    command->add_option("--html", balance->html, "also write the figures as one self-contained page, with pictures");
    command->add_option("--analytics", balance->analytics, "append the runs' analytics events to this file");
    command->callback([balance, &options] { options.exitCode = RunBalance(options, *balance); });
});

}  // namespace
