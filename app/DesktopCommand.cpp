// The desktop game: `tavrinel` with no command opens the window on the main menu, `--script FILE`
// replays input against it, `--bench-frames N` times frames. Without a display it says why and
// runs headless instead.
#include <sys/resource.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>

#include "app/Command.h"
#include "game/AnalyticsClient.h"
#include "game/DailyRun.h"
#include "app/RunCommand.h"
#include "battle/BattleButtons.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/JsonReader.h"
#include "platform/LineFile.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SaveStore.h"
#include "platform/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"

#ifdef TAVRINEL_HAS_SDL
#include "backend/sdl/InputScript.h"
#include "backend/sdl/SdlBackend.h"
#endif
#ifdef TAVRINEL_HAS_WEB
#include "backend/web/WebBackend.h"
#endif

namespace {

// Adds the top-level flags and, when no subcommand was given, starts the game in the form this
// build offers. A web build hands the game to the page's frames. A build with SDL loads the
// script, asks whether a window is possible, prepares logs, stores, content and seed, and then
// plays, replays or benchmarks in the window. If there is no window, the reason is carried along
// in one string and a bot plays a run instead, except for scripts and benchmarks, which fail. One
// options struct is shared by all these steps.
const auto launched = std::chrono::steady_clock::now();  // as close to process start as the app gets

struct DesktopOptions {
    std::string script;
    std::string scene = "MainMenu";
    std::string window = "1280x720";
    std::string log;
    int benchFrames = 0;
    bool benchEmpty = false;
    bool keepOpen = false;
    bool showAreas = false;
    bool mute = false;
    bool dumpScene = false;
    bool manualFrames = false;  // the browser page: frames only when the page's tests step them
    // Filled only if this file is the one that adds --seed; read the flag through Seed(), which
    // works in both cases.
    std::uint64_t seedValue = platform::Random::DefaultSeed;
    std::uint64_t seedUsed = platform::Random::DefaultSeed;
    const CLI::Option* seed = nullptr;  // shared with the headless command, whoever adds it first

    // True for a script or a benchmark. Such runs get the fixed default seed, no sound and no
    // opened links, and they never fall back to a headless run.
    bool Unattended() const { return !script.empty() || benchFrames > 0; }
    // An empty result means the flag was not given, which a plain number could not tell apart from
    // the default seed typed out. The value is taken from the option itself, since the headless
    // command may have bound it to its own field.
    std::optional<std::uint64_t> Seed() const {
        if (!seed || seed->count() == 0) return std::nullopt;
        return seed->as<std::uint64_t>();
    }
};

// Errors reach the terminal even when no log was asked for; the rest only with --log.
class ErrorSink : public platform::LogSink {
public:
    void Write(const platform::LogEntry& entry) override {
        if (entry.level != platform::LogLevel::Message) std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
    // Declares that plain messages are not wanted here; Write still tests the level itself.
    bool TakesMessages() const override { return false; }
};

// Kept as one shared instance because RunHeadless has to remove the very sink that PrepareGame
// added.
const auto errorSink = std::make_shared<ErrorSink>();

void Say(const std::string& text) { std::fprintf(stderr, "tavrinel: %s\n", text.c_str()); }

// Exactly WIDTHxHEIGHT in whole pixels, from 160x90 to 16384x16384.
bool ParseWindow(const std::string& text, int& width, int& height) {
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(text.data(), end, width);
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') return false;
    const auto h = std::from_chars(w.ptr + 1, end, height);
    return h.ec == std::errc() && h.ptr == end && width >= 160 && height >= 90 && width <= 16384 && height <= 16384;
}

#ifdef TAVRINEL_HAS_SDL

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
#endif

#if defined(TAVRINEL_HAS_SDL) || defined(TAVRINEL_HAS_WEB)
// What every run needs before the first scene: logs, preferences, content, the random source.
bool PrepareGame(const AppOptions& app, DesktopOptions& desktop) {
    if (desktop.log == "-") {
        platform::Debug::AddSink(std::make_shared<platform::StderrSink>());
    } else {
        platform::Debug::AddSink(errorSink);
        if (std::string why; !desktop.log.empty() && !platform::LineFile::CanAppend(desktop.log, why)) {
            Say("cannot write the log to \"" + desktop.log + "\": " + why);
            return false;
        }
        if (!desktop.log.empty()) platform::Debug::AddSink(std::make_shared<platform::FileSink>(desktop.log));
    }
#ifdef TAVRINEL_HAS_WEB
    // The page keeps both in the browser's storage; the events are never sent anywhere.
    platform::Preferences::SetCurrent(std::make_shared<backend::BrowserPreferences>());
    platform::SaveStore::SetCurrent(std::make_shared<backend::BrowserSaveStore>());
    AnalyticsClient::SetCurrent(std::make_shared<AnalyticsClient>(
        std::make_shared<backend::BrowserStorageSink>(), [] { return AnalyticsClient::DependencyStatus::Available; }));
    // The page's tests step its frames and compare its scenes with the desktop's replays, whose day is fixed.
    if (desktop.manualFrames) Game::DailyRun::FixedToday() = Game::DailyRun::Day{2000, 1, 1};
#else
    if (desktop.Unattended()) {
        // Replays and benchmarks neither read nor change the player's settings, so they show the same every time;
        // for the same reason their day, the daily run's, is always the same one.
        platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
        Game::DailyRun::FixedToday() = Game::DailyRun::Day{2000, 1, 1};
    } else {
        const auto preferences = platform::FilePreferences::DefaultPreferencesPath();
        platform::Preferences::SetCurrent(std::make_shared<platform::FilePreferences>(preferences));
        // The player's run, beside the settings.
        platform::SaveStore::SetCurrent(std::make_shared<platform::FileSaveStore>(preferences.parent_path() / "run.save"));
        AnalyticsClient::SetCurrent(AnalyticsClient::ForUserDataFolder());
    }
    if (!app.pace.speed.empty()) BattleButtons::KeepFastSpeed(app.pace.Fast(false));
#endif
    try {
        LoadContent(app);
    } catch (const platform::ContentError& error) {
        Say(std::string("the game's content is broken: ") + error.what());
        return false;
    }
    // A script replays the same run each time unless told otherwise; a player gets a fresh one.
    const auto seed = desktop.Seed();
    desktop.seedUsed = seed ? *seed : desktop.Unattended() ? platform::Random::DefaultSeed : std::random_device{}();
    Storage::Run().random.Seed(desktop.seedUsed);
    return true;
}

// The scene tree with what each object draws, for finding why something does (not) show.
std::string SceneDump(const platform::Engine& engine) {
    std::string out;
    // A lambda can't call itself by name here, so it is passed to itself as the first argument.
    // Each object is written before its children, which follow in order, one level deeper.
    const auto dump = [&out](const auto& self, const platform::GameObject& o, int depth) -> void {
        const platform::Vec3 p = o.Position();
        // The first placeholder pads an empty string to the given width, which makes the indent:
        // depth 3 gives six spaces.
        std::string line = fmt::format("{:{}}{}{} at ({:.2f}, {:.2f}) scale {:.2f}", "", depth * 2, o.name,
                                       o.activeSelf() ? "" : " [off]", p.x, p.y, o.LossyScale().x);
        const auto color = [](platform::Color c) { return fmt::format("rgba({:.2f},{:.2f},{:.2f},{:.2f})", c.r, c.g, c.b, c.a); };
        // Each component adds at most one description; kinds not listed here add none.
        for (const auto& c : o.Components()) {
            if (const auto* s = dynamic_cast<const platform::Sprite*>(c.get()))
                line += fmt::format(" | sprite '{}' {}x{} order {} {}", s->picture, s->size.x, s->size.y, s->sortingOrder, color(s->color));
            else if (const auto* i = dynamic_cast<const platform::Image*>(c.get()))
                line += fmt::format(" | image '{}' {}x{} fill {:.2f} {}", i->picture, i->size.x, i->size.y, i->FillAmount(), color(i->color));
            else if (const auto* t = dynamic_cast<const platform::TextLabel*>(c.get()))
                line += fmt::format(" | text \"{}\" size {} {}", t->text, t->fontSize, color(t->color));
            else if (dynamic_cast<const platform::Canvas*>(c.get()))
                line += " | canvas";
            else if (const auto* a = dynamic_cast<const platform::Animator*>(c.get()))
                line += fmt::format(" | animator '{}' at {:.2f}", a->LastTrigger(), a->LastTriggerTime());
            // This applies to unlisted kinds as well, so the mark can stand without a description
            // of its own before it.
            if (!c->enabled) line += " (disabled)";
        }
        out += line + "\n";
        for (const auto& child : o.Children()) self(self, *child, depth + 1);
    };
    for (const auto& root : engine.Roots()) dump(dump, *root, 0);
    return out;
}
#endif

#ifdef TAVRINEL_HAS_SDL
// Milliseconds at a quantile (nearest rank).
double Quantile(std::vector<double> values, double q) {
    // Without this an empty list would wrap size() - 1 around to a huge index.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cut rounds to the nearest index. For 100 values, a quantile of 0.99
    // gives 98.51 and so index 98, the second largest; a quantile of 1 gives index 99, the
    // largest.
    const auto i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    // The samples are in seconds and the result in milliseconds; callers that pass plain counts
    // must divide by 1000 again.
    return values[std::min(i, values.size() - 1)] * 1000;
}

constexpr int kBenchBlock = 30;

// Joins the samples of one block to those gathered so far. A list added to FrameTimes must be
// added to these pairs too, or the joined times will lack it.
void Append(backend::FrameTimes& to, const backend::FrameTimes& from) {
    for (auto [a, b] : {std::pair{&to.frames, &from.frames}, std::pair{&to.steps, &from.steps},
                        std::pair{&to.draws, &from.draws}, std::pair{&to.presents, &from.presents}, std::pair{&to.items, &from.items},
                        std::pair{&to.kept, &from.kept}, std::pair{&to.shown, &from.shown}})
        a->insert(a->end(), b->begin(), b->end());
    // These two are single values, not samples, so the latest block simply overwrites them.
    to.startupSeconds = from.startupSeconds;
    to.firstFrameEpoch = from.firstFrameEpoch;
}

void ReportBench(const backend::FrameTimes& times) {
    std::printf("frames %zu\nmedian %.3f ms\np99 %.3f ms\nmax %.3f ms\n", times.frames.size(), Quantile(times.frames, 0.5),
                Quantile(times.frames, 0.99), Quantile(times.frames, 1));
    std::printf("  step median %.3f p99 %.3f ms; draw median %.3f p99 %.3f ms; present median %.3f p99 %.3f ms\n",
                Quantile(times.steps, 0.5), Quantile(times.steps, 0.99), Quantile(times.draws, 0.5),
                Quantile(times.draws, 0.99), Quantile(times.presents, 0.5), Quantile(times.presents, 0.99));
    std::printf("  items median %.0f, of them kept from the frame before %.0f; presented %.0f of %zu frames\n",
                Quantile(times.items, 0.5) / 1000, Quantile(times.kept, 0.5) / 1000,
                std::accumulate(times.shown.begin(), times.shown.end(), 0.0), times.frames.size());
    std::printf("startup %.3f s\nfirst frame at %.6f\npeak memory %.1f MB\n", times.startupSeconds, times.firstFrameEpoch,
                PeakMemoryMegabytes());
}
#endif

#ifdef TAVRINEL_HAS_SDL
int RunWindow(const AppOptions& app, const DesktopOptions& desktop, const std::optional<backend::InputScript>& script,
              std::string& why) {
    backend::SdlOptions options;
    options.launched = launched;
    options.sound = !desktop.mute && !desktop.Unattended();
    options.showPressAreas = desktop.showAreas;
    options.openLinks = !desktop.Unattended();
    options.vsync = desktop.benchFrames == 0;  // a benchmark times the work, not the display
    options.scriptFrames = app.pace.Frames();
    ParseWindow(desktop.window, options.windowWidth, options.windowHeight);  // checked with the command line
    platform::Engine engine;
    RegisterGameScenes(engine);
    engine.LoadScene(desktop.scene);
    backend::SdlBackend window(engine, options);
    if (!window.Open(why)) return -1;
    try {
        if (desktop.benchFrames > 0) {
            if (script) window.Run(*script, true);  // leads the game to the moment worth timing
            if (!desktop.benchEmpty) {
                ReportBench(window.Bench(desktop.benchFrames));
                return 0;
            }
            // Short runs of each in turn, so both see the same machine, however busy it gets.
            backend::FrameTimes empty, game;
            for (int done = 0; done < desktop.benchFrames; done += kBenchBlock) {
                const int n = std::min(kBenchBlock, desktop.benchFrames - done);
                Append(empty, window.Bench(n, true));
                Append(game, window.Bench(n));
            }
            std::printf("renderer %s\nempty loop\n", window.RendererName().c_str());
            ReportBench(empty);
            std::printf("game\n");
            ReportBench(game);
            std::printf("median ratio %.2f\np99 ratio %.2f\n", Quantile(game.frames, 0.5) / Quantile(empty.frames, 0.5),
                        Quantile(game.frames, 0.99) / Quantile(empty.frames, 0.99));
            return 0;
        }
        if (!script) return window.Run();
        const int code = window.Run(*script, !desktop.keepOpen);
        if (desktop.dumpScene) std::fputs(SceneDump(engine).c_str(), stdout);
        return code;
    } catch (const std::exception& error) {
        Say(error.what());
        return 1;
    }
}
#endif

#ifdef TAVRINEL_HAS_WEB
// The browser page: main returns at once and the game runs on the page's frames, so what it needs
// lives as long as the page.
int RunPage(const AppOptions& app, DesktopOptions& desktop) {
    if (!PrepareGame(app, desktop)) return 1;
    static platform::Engine engine;
    RegisterGameScenes(engine);
    engine.LoadScene(desktop.scene);
    backend::WebOptions options;
    options.sound = !desktop.mute;
    options.manualFrames = desktop.manualFrames;
    static backend::WebBackend page(engine, options);
    page.SetSceneDump([] { return SceneDump(engine); });
    page.Start();
    return 0;
}
#endif

// Without a window the player still gets a run: the bot plays one and it is printed.
int RunHeadless(const AppOptions& app, const DesktopOptions& desktop, const std::string& why) {
    // The bot's run can't stand in for a replay or for frame times, so these end with an error
    // instead.
    if (desktop.Unattended()) {
        Say(why + "; a script or a benchmark needs a window");
        return 1;
    }
    Say(why + "; playing one run headless instead");
    // PrepareGame may have added this sink before the window failed to open. Left in, it would
    // print the failed picks that the target selection logs as errors in normal play.
    platform::Debug::RemoveSink(errorSink);
    headless::RunOptions run;
    const auto seed = desktop.Seed();
    run.seed = seed ? *seed : std::random_device{}();
    // This does its own preparing, so the content is loaded here and any preferences set for the
    // window give way to fresh ones in memory.
    return PlayHeadlessRuns(app, run);
}

int RunDesktop(const AppOptions& app, DesktopOptions& desktop) {
#ifdef TAVRINEL_HAS_WEB
    return RunPage(app, desktop);
#endif
    std::string why = "this build has no desktop window";
#ifdef TAVRINEL_HAS_SDL
    std::optional<backend::InputScript> script;
    if (!desktop.script.empty()) {
        try {
            script = backend::InputScript::Load(desktop.script);
        } catch (const std::exception& error) {
            Say(error.what());
            return 1;
        }
    }
    if (backend::SdlBackend::Available(why, desktop.Unattended())) {
        if (!PrepareGame(app, desktop)) return 1;
        const int code = RunWindow(app, desktop, script, why);
        if (code >= 0) return code;
    }
#endif
    return RunHeadless(app, desktop, why);
}

CommandRegistrar registrar([](CLI::App& app, AppOptions& options) {
    auto desktop = std::make_shared<DesktopOptions>();
    app.add_option("--script", desktop->script, "replay pointer and key input from FILE in the window (see README)")
        ->check(CLI::ExistingFile);
    // Both checked as the command line is read, before any window library starts.
    app.add_option("--scene", desktop->scene, "scene to open the window on")
        ->check(CLI::IsMember(GameSceneNames()))
        ->capture_default_str();
    app.add_option("--window", desktop->window, "first window size, WIDTHxHEIGHT")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int width = 0, height = 0;
                return ParseWindow(text, width, height) ? "" : "--window wants WIDTHxHEIGHT from 160x90 to 16384x16384, not " + text;
            },
            "WIDTHxHEIGHT"))
        ->capture_default_str();
    app.add_option("--bench-frames", desktop->benchFrames,
                   "run N frames as fast as possible and print frame times, start-up and peak memory")
        ->check(CLI::Range(0, 10'000'000));
    app.add_flag("--bench-empty", desktop->benchEmpty,
                 "with --bench-frames, time as many frames that only clear and present the window, in turns with the game's");
    desktop->seed = app.get_option_no_throw("--seed");
    if (!desktop->seed)
        desktop->seed = app.add_option("--seed", desktop->seedValue, "seed of the random source")->check(SeedNumber());
    app.add_option("--log", desktop->log, "write the debug log to FILE ('-' for the terminal)");
    app.add_flag("--keep-open", desktop->keepOpen, "keep the window open after the script");
    app.add_flag("--show-areas", desktop->showAreas, "outline press areas and screen controls");
    app.add_flag("--mute", desktop->mute, "no sound");
    app.add_flag("--dump-scene", desktop->dumpScene, "after the script, print the scene tree and what each object draws");
#ifdef TAVRINEL_HAS_WEB
    app.add_flag("--manual-frames", desktop->manualFrames, "run frames only when the page's tavrinel.step asks (tests)");
#endif
    app.final_callback([&app, &options, desktop] {
        if (!app.get_subcommands().empty()) return;  // a command ran instead
        options.exitCode = RunDesktop(options, *desktop);
    });
});

}  // namespace
