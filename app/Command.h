#pragma once

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FramePacing.h"

// How the frames of a command's play come, and the battle's speed toggle. None of it changes a run:
// the game runs the same ticks whatever they are, which anyone can check with these flags.
struct Pace {
    int frameRate = 60;   // frames per second
    int frameJitter = 0;  // percent of a frame's time each frame may be longer or shorter, at random
    std::string speed;    // "normal" or "fast"; empty: the command's own default

    platform::FramePacing Frames() const { return platform::FramePacing(frameRate, frameJitter); }
    bool Fast(bool byDefault) const { return speed.empty() ? byDefault : speed == "fast"; }
};

// Options every command shares, filled by the command line before any command runs.
struct AppOptions {
    std::string content;  // root folder of the game's content; for built-in content, its name in messages
    Pace pace;
    int exitCode = 0;     // what a command's callback wants the process to return
};

// The exit status of a command that otherwise succeeded but during which a routine failed.
namespace ExitStatus {
inline constexpr int RoutineFault = 4;
}

// `code`, or when it is 0: 1 when a log or analytics file lost lines (reported when it happened), else
// RoutineFault when a routine failed since the start (each failure is logged with
// platform::Scheduler::UncaughtErrorPrefix; this says how many did).
int WithLateFailures(int code);

// Loads the game's content for a command: the folder app.content names, or the content the
// site's program carries in itself (app/BuiltInContent.h). Throws platform::ContentError.
void LoadContent(const AppOptions& app);

// Each command lives in its own file and registers itself here at start-up:
//   static CommandRegistrar registrar([](CLI::App& app, AppOptions& options) { ... });
using CommandSetup = std::function<void(CLI::App& app, AppOptions& options)>;

std::vector<CommandSetup>& RegisteredCommands();

// The ranges of the numbers the commands take, so that no flag asks for a run that overflows, draws
// millions of enemies or plays for hours. CLI::Range says "Value V not in range [MIN - MAX]".
namespace FlagRange {
inline constexpr int MaxTurn = 9999;         // a run's turn counter; the enemy team grows with it
inline constexpr int MaxCoins = 999'999;
inline constexpr int MaxRuns = 1'000'000;
inline constexpr double MaxSeconds = 600;    // play one step may ask for: --settle, "wait N"
inline constexpr int MaxFrameRate = 1000;
}  // namespace FlagRange

// A seed is a whole number from 0 to 18446744073709551615, read exactly: a sign, a fraction or a larger
// number is an error rather than a clamped seed.
inline CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto read = std::from_chars(text.data(), end, value);
            if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || read.ec != std::errc() || read.ptr != end)
                return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
            return {};
        },
        "SEED");
}

// Seconds of play from 0 to FlagRange::MaxSeconds.
inline CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = -1;
            try {
                std::size_t used = 0;
                value = std::stod(text, &used);
                if (used != text.size()) value = -1;
            } catch (const std::exception&) {
            }
            if (!(value >= 0 && value <= FlagRange::MaxSeconds))
                return "takes 0 to " + std::to_string(static_cast<int>(FlagRange::MaxSeconds)) + " seconds, not " + text;
            return {};
        },
        "SECONDS");
}

struct CommandRegistrar {
    explicit CommandRegistrar(CommandSetup setup) { RegisteredCommands().push_back(std::move(setup)); }
};
