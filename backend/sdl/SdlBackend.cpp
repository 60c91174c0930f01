/*
 * Runs the engine in an SDL window. SdlBackend is a thin shell over Impl, which owns the window,
 * renderer, painter and sound; when Impl::Open stops half-way, the shell calls Close to release
 * what had been started. A frame drains SDL's events into the engine's input queue, steps the
 * engine, builds a draw list and paints it, and presents the result if the picture changed. The
 * draw list also tells whether the window stands upright, which holds back both presses and engine
 * steps.
 */
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "backend/draw/DrawListBuilder.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlBackendImpl.h"
#include "backend/sdl/SdlGraphics.h"
#include "backend/sdl/SdlLinks.h"
#include "backend/sdl/SdlPainter.h"
#include "platform/Preferences.h"

namespace backend {

using platform::Key;
using platform::PointerEvent;
using platform::Vec2;
using Clock = std::chrono::steady_clock;

namespace {

void Note(const std::string& message) { std::fprintf(stderr, "tavrinel: %s\n", message.c_str()); }

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_z: return Key::Z;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_F12: return Key::F12;
        default: return std::nullopt;
    }
}

bool FontsPresent(std::string& why) {
    // With an error code the file test reports a failure as false instead of throwing, so an
    // unreachable path counts as a missing font.
    std::error_code ec;
    for (const char* font : {SdlGraphics::kTextFont, SdlGraphics::kBoldFont, SdlGraphics::kEmojiFont}) {
        if (!std::filesystem::is_regular_file(font, ec)) {
            why = fmt::format("font {} is missing (install fonts-dejavu-core and fonts-noto-color-emoji)", font);
            return false;
        }
    }
    return true;
}

// NOTE: only for builds with the leak checker. SDL loads the X and GL libraries itself and unloads them
// at SDL_Quit, leaving their caches behind where the checker can no longer name them; pinning the
// libraries keeps those caches reachable. D-Bus keeps a buffer for the life of the process by design.
#if defined(__SANITIZE_ADDRESS__)
void PinWindowSystemLibraries() {
    // The handles are dropped on purpose, and a library that is not installed merely makes dlopen
    // return null.
    for (const char* library : {"libX11.so.6", "libX11-xcb.so.1", "libXext.so.6", "libXcursor.so.1", "libXfixes.so.3",
                                "libXi.so.6", "libXrandr.so.2", "libXss.so.1", "libxkbcommon.so.0", "libGL.so.1",
                                "libEGL.so.1", "libGLX_mesa.so.0", "libasound.so.2", "libpulse.so.0"})
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    // The software GL driver of virtual displays, which GL unloads when the display closes.
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"})
        for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"})
            dlopen((std::string(folder) + "/" + driver).c_str(), RTLD_LAZY | RTLD_NODELETE);
}
#else
void PinWindowSystemLibraries() {}
#endif

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak checker finds this function by its C name, so it must stay outside the unnamed
// namespace.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

// Sets a flag or handle as soon as a stage succeeds, so Close can undo exactly the stages reached.
// A failure returns with `why` filled and cleans up nothing itself. Missing sound or PNG support
// does not count as a failure.
bool SdlBackend::Impl::Open(std::string& why) {
    if (!FontsPresent(why)) return false;
    PinWindowSystemLibraries();
    // SDL reads this hint when a texture is created, so it has to be set before graphics are
    // loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is not a finger
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        why = fmt::format("no display: {}", SDL_GetError());
        return false;
    }
    sdlStarted = true;
    if (TTF_Init() != 0) {
        why = fmt::format("no font engine: {}", TTF_GetError());
        return false;
    }
    ttfStarted = true;
    // IMG_Init answers with the formats that are ready, so the PNG bit is tested rather than a
    // zero result.
    imgStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;  // only screenshots need it

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                              options.windowHeight, flags);
    if (!window) {
        why = fmt::format("cannot open a window: {}", SDL_GetError());
        return false;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // The fallback does not ask for vsync; the sleep in Run then keeps the pace.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        why = fmt::format("cannot draw in the window: {}", SDL_GetError());
        return false;
    }
    const Vec2 logical = LogicalSize();
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(logical.x), static_cast<int>(logical.y));
    SDL_SetWindowMinimumSize(window, 320, 180);

    graphics = std::make_unique<SdlGraphics>(renderer);
    if (!graphics->Load(why)) return false;
    // The painter holds on to the graphics, so it is made after them and goes before them in
    // Close.
    painter = std::make_unique<SdlPainter>(renderer, *graphics);
    painter->keepPicture = options.keepUnchanged;
    drawList.showPressAreas = options.showPressAreas;

    if (options.openLinks) {
        linkOpener = std::make_shared<SdlLinkOpener>();
        platform::LinkOpener::SetCurrent(linkOpener);
    }
    if (options.sound) {
        auto device = std::make_shared<SdlAudio>();
        std::string problem;
        if (device->Open(problem)) {
            audio = device;
            platform::AudioDevice::SetCurrent(audio);
        } else {
            Note(problem + "; playing without sound");
        }
    }
    return true;
}

// Takes things down in the reverse order of Open: painter and graphics were built on the renderer
// and must go before it, and the libraries go last. Handles are nulled and flags cleared, so it
// can follow a partial Open or an earlier Close.
void SdlBackend::Impl::Close() {
    if (linkOpener) {
        // The global opener is withdrawn only if it is still this one; another that was installed
        // since stays in place. The audio device below follows the same rule.
        if (&platform::LinkOpener::Current() == linkOpener.get()) platform::LinkOpener::SetCurrent(nullptr);
        linkOpener.reset();
    }
    if (audio) {
        if (&platform::AudioDevice::Current() == audio.get()) platform::AudioDevice::SetCurrent(nullptr);
        audio->Close();
        audio.reset();
    }
    painter.reset();
    graphics.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    if (imgStarted) IMG_Quit();
    if (ttfStarted) TTF_Quit();
    if (sdlStarted) SDL_Quit();
    imgStarted = ttfStarted = sdlStarted = false;
}

void SdlBackend::Impl::SavePreferences() { platform::Preferences::Current().Save(); }

// Feeds the engine a single pointer, made from either the left mouse button or the first finger.
// mouseHeld and pointerFinger exclude each other: whichever is down first keeps the pointer until
// it is lifted. Further fingers add to the touch count but send no pointer events.
void SdlBackend::Impl::HandleEvent(const SDL_Event& event) {
    platform::Input& input = engine.input;
    const Vec2 size = LogicalSize();
    // SDL has already mapped window positions into the logical size (y down) for mouse and touch.
    const auto fromMouse = [&](int x, int y) { return Vec2{static_cast<float>(x), size.y - static_cast<float>(y)}; };
    // Finger positions run from 0 to 1 with y down: in a logical size of 1280 by 720, (0.25, 0.25)
    // becomes (320, 540).
    const auto fromFinger = [&](const SDL_TouchFingerEvent& f) { return Vec2{f.x * size.x, (1 - f.y) * size.y}; };
    // An upright window shows no game to press on: only releases pass, ending what a press began.
    if (drawList.List().portrait &&
        (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN ||
         event.type == SDL_FINGERMOTION || event.type == SDL_MOUSEWHEEL))
        return;
    switch (event.type) {
        case SDL_QUIT: quit = true; break;
        // A phone may end an app in the background without another event, so waiting for the end
        // of Run could lose the preferences.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING: SavePreferences(); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; letting them through would
            // press twice for one finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || pointerFinger) break;
            mouseHeld = true;
            input.QueuePointer({PointerEvent::Kind::Down, fromMouse(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // No button needs to be down here, so plain hovering reaches the engine as moves too.
            if (event.motion.which == SDL_TOUCH_MOUSEID || pointerFinger) break;
            input.QueuePointer({PointerEvent::Kind::Move, fromMouse(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release passes only if its press was taken, so the engine gets no Up for a press
            // that was held back.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld) break;
            mouseHeld = false;
            input.QueuePointer({PointerEvent::Kind::Up, fromMouse(event.button.x, event.button.y)});
            break;
        case SDL_FINGERDOWN:
            fingers.insert(event.tfinger.fingerId);
            if (!pointerFinger && !mouseHeld) {
                pointerFinger = event.tfinger.fingerId;
                input.QueuePointer({PointerEvent::Kind::Down, fromFinger(event.tfinger)});
            }
            break;
        case SDL_FINGERMOTION:
            // An empty pointerFinger equals no finger id, so motion without a pointer finger is
            // dropped.
            if (pointerFinger == event.tfinger.fingerId)
                input.QueuePointer({PointerEvent::Kind::Move, fromFinger(event.tfinger)});
            break;
        case SDL_FINGERUP:
            fingers.erase(event.tfinger.fingerId);
            if (pointerFinger == event.tfinger.fingerId) {
                // Fingers still down do not inherit the pointer; the next one to touch the screen
                // takes it.
                pointerFinger.reset();
                input.QueuePointer({PointerEvent::Kind::Up, fromFinger(event.tfinger)});
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (painter) painter->Invalidate();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:  // uncovered, resized, shown again: the picture may be gone
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (painter) painter->ScreenLost();
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel is no pointer: it scrolls whatever lies under the pointer, for mouse and
            // trackpad alike. Natural scrolling flips the numbers; undo that so up means up.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // With natural scrolling a y of -1 becomes 1, the same as an ordinary wheel turned up.
            input.QueueScroll({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
            break;
        }
        case SDL_KEYDOWN:
            // A key held down counts once, however long the system repeats it.
            if (event.key.repeat) break;
            if (auto key = KeyOf(event.key.keysym.sym)) input.QueueKey(*key);
            break;
        default: break;
    }
    // A held mouse button counts as a touch, so holding it runs the battle as a finger would.
    input.SetTouchCount(static_cast<int>(fingers.size()) + (mouseHeld ? 1 : 0));
}

// Builds for the renderer's output in real pixels, which on a high-density display is larger than
// the window's size. The result is the painter's word on whether there is a new picture, and Frame
// presents by it.
bool SdlBackend::Impl::Render() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const DrawList& list = drawList.Build(engine, *graphics, {static_cast<float>(w), static_cast<float>(h)});
    const bool painted = painter->Paint(list, drawList.PixelScale());
    graphics->EndFrame();
    return painted;
}

// Events come first, so input is queued before the step of the same frame. A negative `step` asks
// for options.fixedStep or, if that is not positive, the time measured since the previous frame; a
// step of 0 or more is used as given.
bool SdlBackend::Impl::Frame(double step) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (step < 0) {
        if (options.fixedStep > 0) {
            step = options.fixedStep;
        } else {
            // The first frame has no earlier one to measure from and counts as 1/60 s.
            step = lastCounter ? static_cast<double>(now - *lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency())
                               : 1.0 / 60.0;
            // After a stall of 2 s with a maxStep of 0.1, say, the game moves on by 0.1 s instead
            // of leaping.
            step = std::min(step, options.maxStep);
        }
    }
    // Recorded for given steps as well, so a later measured step covers just the time since this
    // frame.
    lastCounter = now;
    if (quit) return false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since = [&](Uint64 from) { return static_cast<double>(SDL_GetPerformanceCounter() - from) / frequency; };
    Uint64 mark = SDL_GetPerformanceCounter();
    // The flag dates from the last Build, so a turned window takes effect one frame late. Render
    // below runs even while the game waits, which is how the flag gets cleared again.
    if (!drawList.List().portrait) engine.Step(step);  // the game waits while the window stands upright
    lastStep = since(mark);
    mark = SDL_GetPerformanceCounter();
    // A frame that looks like the one on the screen is not presented: the window keeps it.
    lastShown = Render() || !presentedOnce;
    lastDraw = since(mark);
    mark = SDL_GetPerformanceCounter();
    // Render stands first in the condition above so that it runs whether or not a frame has been
    // shown; the very first frame is presented whatever it answers.
    if (lastShown) SDL_RenderPresent(renderer);
    lastPresent = since(mark);
    if (!presentedOnce) {
        presentedOnce = true;
        // A default time point means no launch time was given, and start-up is then counted from
        // `created`.
        const auto from = options.launched != Clock::time_point{} ? options.launched : created;
        startupSeconds = std::chrono::duration<double>(Clock::now() - from).count();
        // Taken from the system clock because a steady clock's zero point means nothing outside
        // this machine's current run.
        firstFrameEpoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    return !quit;
}

// [SECTION] SdlBackend

bool SdlBackend::Available(std::string& why, bool offscreenWillDo) {
    if (!FontsPresent(why)) return false;
    // A driver named in SDL_VIDEODRIVER counts as a deliberate choice: it skips the check for
    // display variables, and if it is the driver that comes up, it may even be an off-screen one.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!offscreenWillDo && !asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Remembered so that a refusal below shuts SDL down only if this call started video, not under
    // a window already in use.
    const bool wasStarted = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = fmt::format("no display: {}", SDL_GetError());
        SDL_Quit();
        return false;
    }
    // SDL returns null when no driver is active, and a string must not be built from null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    // SDL may fall back to off-screen drawing by itself: a DISPLAY without a server that ends in
    // "offscreen" is refused, while SDL_VIDEODRIVER=offscreen is accepted.
    if (offscreen && !offscreenWillDo && !(asked && driver == asked)) {
        if (!wasStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
        }
        why = "no display (DISPLAY and WAYLAND_DISPLAY lead nowhere; only off-screen drawing is possible)";
        return false;
    }
    // The display stays open for the window that comes next: opening it is a good part of start-up.
    return true;
}

SdlBackend::SdlBackend(platform::Engine& engine, SdlOptions options)
    : impl_(std::make_unique<Impl>(engine, std::move(options))) {}

// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
SdlBackend::~SdlBackend() = default;

// A second call on an open window changes nothing. After a failure Close leaves no renderer
// behind, so IsOpen is false and Open can be tried again.
bool SdlBackend::Open(std::string& why) {
    if (IsOpen()) return true;
    if (impl_->Open(why)) return true;
    impl_->Close();
    return false;
}

// The renderer exists before Impl::Open has finished, but a failed Open nulls it again, so after
// Open returns it marks a complete window.
bool SdlBackend::IsOpen() const { return impl_->renderer != nullptr; }
bool SdlBackend::QuitRequested() const { return impl_->quit; }
bool SdlBackend::HasSound() const { return impl_->audio != nullptr; }
int SdlBackend::SoundsPlayed() const { return impl_->audio ? impl_->audio->PlayedCount() : 0; }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    // Gives an empty name when the window is not open or SDL cannot describe the renderer.
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
    return info.name;
}

// A closed backend answers false just as a quit does, so a caller's frame loop ends either way.
bool SdlBackend::Frame(double step) { return IsOpen() && impl_->Frame(step); }

// Returns 1 without running when no window is open, and 0 once the player has quit.
int SdlBackend::Run() {
    if (!IsOpen()) return 1;
    double interval = 1.0 / 60.0;
    SDL_DisplayMode mode;
    // A refresh rate of 0 means SDL does not know it; the 60 Hz assumed above then stays.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode) == 0 && mode.refresh_rate > 0)
        interval = 1.0 / mode.refresh_rate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!impl_->Frame(-1)) break;
        // Where vsync does not hold the frame (no compositor, a virtual display) sleep instead of spinning.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // At 60 Hz a frame that took 5 ms sleeps 11 ms, the fraction being cut off. With under 2
        // ms left it does not sleep, which also keeps the unsigned cast from seeing a negative
        // number. Frames that were not presented get no wait from vsync and are paced here too.
        if (spent < interval - 0.002) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }
    impl_->SavePreferences();
    return 0;
}

Vec2 SdlBackend::WindowSize() const {
    // Stays 0 by 0 while there is no window.
    int w = 0, h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace backend
