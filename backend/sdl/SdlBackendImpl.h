#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "backend/draw/DrawListBuilder.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/SdlGraphics.h"
#include "backend/sdl/SdlLinks.h"
#include "backend/sdl/SdlPainter.h"

// What the window (SdlBackend.cpp) and its harness (SdlHarness.cpp) share; no one else includes it.
namespace backend {

struct SdlBackend::Impl {
    Impl(platform::Engine& e, SdlOptions o) : engine(e), options(std::move(o)), created(std::chrono::steady_clock::now()) {}
    ~Impl() { Close(); }

    bool Open(std::string& why);
    void Close();
    void HandleEvent(const SDL_Event& event);
    bool Render();
    bool Frame(double step);
    bool EmptyFrame();  // the harness's floor frame (SdlHarness.cpp)
    platform::Vec2 LogicalSize() const { return engine.screenSize; }
    SDL_Point LogicalToWindow(platform::Vec2 logical) const;
    void SavePreferences();

    platform::Engine& engine;
    SdlOptions options;
    std::chrono::steady_clock::time_point created;
    bool sdlStarted = false, ttfStarted = false, imgStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlGraphics> graphics;
    DrawListBuilder drawList;
    std::unique_ptr<SdlPainter> painter;
    std::shared_ptr<SdlAudio> audio;
    std::shared_ptr<SdlLinkOpener> linkOpener;
    bool quit = false;
    bool presentedOnce = false;
    double startupSeconds = 0, firstFrameEpoch = 0;
    std::optional<Uint64> lastCounter;
    double lastStep = 0, lastDraw = 0, lastPresent = 0;  // seconds, of the last frame
    bool lastShown = false;                              // whether the last frame was presented

    // One pointer: the mouse, or the first finger down. Mouse events that SDL makes up for a
    // touch are dropped so a tap is not seen twice.
    bool mouseHeld = false;
    std::set<SDL_FingerID> fingers;
    std::optional<SDL_FingerID> pointerFinger;
};

}  // namespace backend
