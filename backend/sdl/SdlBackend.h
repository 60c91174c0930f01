#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FramePacing.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace backend {

struct InputScript;

struct SdlOptions {
    std::string title = "Tavrinel";
    int windowWidth = 1280;  // the first window size; the logical size stays the engine's
    int windowHeight = 720;
    bool vsync = true;
    bool hidden = false;
    bool sound = true;
    bool showPressAreas = false;  // outlines where presses land, for checking a layout
    bool openLinks = true;        // false: links are only recorded (replays, benchmarks)
    bool keepUnchanged = true;    // keep the picture and paint only what changed (off: every frame whole)
    double fixedStep = 0;  // seconds per frame; 0 steps real time
    platform::FramePacing scriptFrames;  // how a script's frames come: at 60 Hz unless told otherwise
    double maxStep = 0.1;  // a real-time step never exceeds this (a stall does not jump the game)
    std::chrono::steady_clock::time_point launched{};  // start-up is timed from here; default: creation
};

// A screenshot: rows from the top, each pixel 0xRRGGBBAA.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool Empty() const { return pixels.empty(); }
};

struct FrameTimes {
    std::vector<double> frames;  // seconds of work per frame: events, step, drawing, present
    std::vector<double> steps;   // of which the engine step
    std::vector<double> draws;   // of which building the picture
    std::vector<double> presents;
    std::vector<double> items;   // draw items in the frame's list
    std::vector<double> kept;    // of which were not painted again (the kept picture had them)
    std::vector<double> shown;   // 1 for a frame that was presented, 0 for one that looked as the last
    double startupSeconds = 0;   // from the backend's creation to the first presented frame
    double firstFrameEpoch = 0;  // when the first frame was presented, seconds since 1970 (for timing from outside)
};

// The desktop backend: a window with a fixed logical size scaled to the window, drawing the scene
// graph, turning mouse, touch and keys into engine input, playing sounds, opening links. Only this
// folder includes SDL.
class SdlBackend {
public:
    // Whether a window can be opened here: a display, the fonts. `why` says what is missing.
    // SDL falls back to drawing off screen where there is no display; that serves scripts, tests
    // and benchmarks, but nobody could play in it, so a player's run asks for a real display.
    static bool Available(std::string& why, bool offscreenWillDo = true);

    explicit SdlBackend(platform::Engine& engine, SdlOptions options = {});
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, the renderer, the fonts and the sound. False with a reason when no window
    // can be had; a missing audio device only costs the sound.
    bool Open(std::string& why);
    bool IsOpen() const;

    // Runs frames until the window closes; saves the preferences then.
    int Run();

    // One frame: events, engine step (`step` seconds; < 0 for the option's clock), draw, present.
    // False once the window was asked to close.
    bool Frame(double step = -1);
    bool QuitRequested() const;

    // [SECTION] The harness (SdlHarness.cpp): for scripts, benchmarks and tests.
    // Replays a script, then keeps running unless `quitAtEnd`. Throws on a script that cannot run.
    int Run(const InputScript& script, bool quitAtEnd);
    // Runs `frames` frames as fast as it can, each a sixtieth of a second of the game, and records
    // their times. `empty`: frames that only take the events, clear the window and present it, the
    // floor any frame stands on.
    FrameTimes Bench(int frames, bool empty = false);

    // Draws the current state again and keeps it; PNG on disk or pixels in memory.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& why);
    // `paintedWhole`: the list is painted whole straight onto the screen for this read, however
    // little changed, to check that keeping the picture does not change the look.
    Picture ReadScreen(bool paintedWhole = false);
    static Picture LoadPicture(const std::filesystem::path& file);

    // Input as the window system would deliver it, through the same path as real input.
    // Positions are logical (origin bottom-left, y up) and turned into window coordinates first.
    void PushMouse(platform::PointerEvent::Kind kind, platform::Vec2 logical, bool emulatedByTouch = false);
    void PushFinger(platform::PointerEvent::Kind kind, std::int64_t finger, platform::Vec2 logical);
    void PushKey(platform::Key key);
    // A wheel turn in notches: y > 0 turned up (away from the player), x > 0 to the right.
    void PushWheel(platform::Vec2 notches);
    void PushQuit();
    void SetWindowSize(int width, int height);

    platform::Vec2 WindowSize() const;

    bool HasSound() const;
    int SoundsPlayed() const;
    std::string RendererName() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
