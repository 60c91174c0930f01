/*
 * Opens an SDL window and runs the engine in it: takes input events, steps the game, builds a draw
 * list, paints it and presents it when the picture changed. SdlBackend is a shell over Impl, which
 * holds the window, the renderer, the painter, the sound and the timings of the last frame. Run
 * repeats Frame, the scripted Run puts events into SDL's queue ahead of it, and Bench collects its
 * timings. Open must succeed before these do anything. ReadScreen paints the current state apart
 * from that cycle, without stepping the game, so that screenshots can be taken.
 */
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "backend/sdl/InputScript.h"
#include "backend/draw/DrawListBuilder.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlGraphics.h"
#include "backend/sdl/SdlLinks.h"
#include "backend/sdl/SdlPainter.h"
#include "platform/Preferences.h"

namespace backend {

using platform::Key;
using platform::PointerEvent;
using platform::Vec2;
using Clock = std::chrono::steady_clock;

// Window and renderer are raw pointers owned here; graphics and painter are built on the renderer
// and must go before it. The engine is held by reference and has to outlive this object.
struct SdlBackend::Impl {
    Impl(platform::Engine& e, SdlOptions o) : engine(e), options(std::move(o)), created(Clock::now()) {}
    ~Impl() { Close(); }

    bool Open(std::string& why);
    void Close();
    void HandleEvent(const SDL_Event& event);
    bool Render();
    // A negative step means the frame picks its own: the fixed step of the options, or else the
    // measured time. False means that quitting was asked for.
    bool Frame(double step);
    bool EmptyFrame();
    Vec2 LogicalSize() const { return engine.screenSize; }
    SDL_Point LogicalToWindow(Vec2 logical) const;
    void SavePreferences();

    platform::Engine& engine;
    SdlOptions options;
    Clock::time_point created;
    // Each flag records a library that did start, so Close can undo an Open that stopped halfway.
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
    // Both are set once, right after Frame handles its first present: the time start-up took, and
    // the system clock's reading at that moment.
    double startupSeconds = 0, firstFrameEpoch = 0;
    // Empty until the first frame, which has nothing to measure from and takes a sixtieth of a
    // second.
    std::optional<Uint64> lastCounter;
    double lastStep = 0, lastDraw = 0, lastPresent = 0;  // seconds, of the last frame
    bool lastShown = false;                              // whether the last frame was presented

    // One pointer: the mouse, or the first finger down. Mouse events that SDL makes up for a
    // touch are dropped so a tap is not seen twice.
    bool mouseHeld = false;
    // Holds the fingers whose press was let through, for the touch count; the pointer follows just
    // one of them.
    std::set<SDL_FingerID> fingers;
    std::optional<SDL_FingerID> pointerFinger;
};

namespace {

void Note(const std::string& message) { std::fprintf(stderr, "tavrinel: %s\n", message.c_str()); }

// Other keys give an empty result, and HandleEvent then queues nothing.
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

// Reverses KeyOf for made-up key events. Where KeyOf folds two codes into one key, the main one is
// chosen: Enter gives SDLK_RETURN, not the keypad's.
SDL_Keycode CodeOf(Key key) {
    switch (key) {
        case Key::Z: return SDLK_z;
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Space: return SDLK_SPACE;
        case Key::Enter: return SDLK_RETURN;
        case Key::F12: return SDLK_F12;
    }
    return SDLK_UNKNOWN;
}

// Runs before SDL is started, so a missing font is reported without a window flashing up. The
// error_code form makes a path that cannot be examined count as missing instead of throwing.
bool FontsPresent(std::string& why) {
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
    // The handles are dropped on purpose: RTLD_NODELETE keeps a library mapped without them. A
    // library that this machine lacks yields null and is passed over.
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
// The leak checker looks this function up by its unmangled name, hence the C linkage, and reads
// the returned text as its list of leaks to ignore.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

// Starts things in the order they depend on each other. A failure returns at once with the reason
// in `why` and leaves what has started as it is; SdlBackend::Open then calls Close to undo it.
bool SdlBackend::Impl::Open(std::string& why) {
    if (!FontsPresent(why)) return false;
    PinWindowSystemLibraries();
    // SDL reads this hint when a texture is created, so it has to be set before graphics makes its
    // first one.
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
    // Failure here does not stop the window from opening; SaveScreenshot looks at the flag and
    // refuses.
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
    // The software fallback is made without vsync, so the sleep in Run is what paces it.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        why = fmt::format("cannot draw in the window: {}", SDL_GetError());
        return false;
    }
    const Vec2 logical = LogicalSize();
    // SDL now scales logical coordinates to the window and leaves bars where the shapes differ: a
    // 1280x720 picture in a 1280x800 window gets 40 pixels above and below. Mouse events on the
    // window are mapped back the same way.
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(logical.x), static_cast<int>(logical.y));
    SDL_SetWindowMinimumSize(window, 320, 180);

    graphics = std::make_unique<SdlGraphics>(renderer);
    // Loaded before the painter is made, since the painter is handed this object.
    if (!graphics->Load(why)) return false;
    painter = std::make_unique<SdlPainter>(renderer, *graphics);
    painter->keepPicture = options.keepUnchanged;
    drawList.showPressAreas = options.showPressAreas;

    // The opener is kept here as well as being made current, so that Close can tell whether it is
    // still the one in use.
    if (options.openLinks) {
        linkOpener = std::make_shared<SdlLinkOpener>();
        platform::LinkOpener::SetCurrent(linkOpener);
    }
    if (options.sound) {
        auto device = std::make_shared<SdlAudio>();
        // A text of its own, because lack of sound is no reason for Open to fail: the problem is
        // noted on stderr and the game runs silent.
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

// Works after a full Open, after one that failed partway, and again from the destructor: each part
// is checked before it is taken down and cleared afterwards.
void SdlBackend::Impl::Close() {
    if (linkOpener) {
        // Cleared just when it is still ours; an opener that someone else has made current since
        // then stays in place. The sound device below is treated the same way.
        if (&platform::LinkOpener::Current() == linkOpener.get()) platform::LinkOpener::SetCurrent(nullptr);
        linkOpener.reset();
    }
    if (audio) {
        if (&platform::AudioDevice::Current() == audio.get()) platform::AudioDevice::SetCurrent(nullptr);
        audio->Close();
        audio.reset();
    }
    // Taken down in the reverse of the order they were built. Destroying the renderer frees its
    // textures, so whatever was built on it has to let go first.
    painter.reset();
    graphics.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    if (imgStarted) IMG_Quit();
    if (ttfStarted) TTF_Quit();
    // SDL_Quit ends the subsystems however often they were started, so it also closes the display
    // that Available left open.
    if (sdlStarted) SDL_Quit();
    imgStarted = ttfStarted = sdlStarted = false;
}

void SdlBackend::Impl::SavePreferences() { platform::Preferences::Current().Save(); }

// Turns one SDL event into engine input, a quit request or a repaint. The engine's y runs up while
// SDL's runs down, so positions are flipped: with a logical height of 720, a mouse at y 100
// becomes 620.
void SdlBackend::Impl::HandleEvent(const SDL_Event& event) {
    platform::Input& input = engine.input;
    const Vec2 size = LogicalSize();
    // SDL has already mapped window positions into the logical size (y down) for mouse and touch.
    const auto fromMouse = [&](int x, int y) { return Vec2{static_cast<float>(x), size.y - static_cast<float>(y)}; };
    // Finger positions come as fractions of the logical size: in 1280x720, a touch at (0.5, 0.25)
    // becomes (640, 540).
    const auto fromFinger = [&](const SDL_TouchFingerEvent& f) { return Vec2{f.x * size.x, (1 - f.y) * size.y}; };
    // An upright window shows no game to press on: only releases pass, ending what a press began.
    if (drawList.List().portrait &&
        (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN ||
         event.type == SDL_FINGERMOTION || event.type == SDL_MOUSEWHEEL))
        return;
    switch (event.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        // A phone may end the app after this without another word, so preferences cannot wait for
        // the end of Run.
        case SDL_APP_TERMINATING: SavePreferences(); break;
        case SDL_MOUSEBUTTONDOWN:
            // While a finger is the pointer, a mouse press is ignored; otherwise the engine would
            // get a second Down before the first Up.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || pointerFinger) break;
            mouseHeld = true;
            input.QueuePointer({PointerEvent::Kind::Down, fromMouse(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // No button is needed here, so plain hovering reaches the engine as moves too.
            if (event.motion.which == SDL_TOUCH_MOUSEID || pointerFinger) break;
            input.QueuePointer({PointerEvent::Kind::Move, fromMouse(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // Without mouseHeld the press was never queued, perhaps because a finger was down or
            // the window stood upright, so its release must not be queued either.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld) break;
            mouseHeld = false;
            input.QueuePointer({PointerEvent::Kind::Up, fromMouse(event.button.x, event.button.y)});
            break;
        case SDL_FINGERDOWN:
            // Every finger that gets here is counted, but only the first becomes the pointer, and
            // not while the mouse is held.
            fingers.insert(event.tfinger.fingerId);
            if (!pointerFinger && !mouseHeld) {
                pointerFinger = event.tfinger.fingerId;
                input.QueuePointer({PointerEvent::Kind::Down, fromFinger(event.tfinger)});
            }
            break;
        case SDL_FINGERMOTION:
            if (pointerFinger == event.tfinger.fingerId)
                input.QueuePointer({PointerEvent::Kind::Move, fromFinger(event.tfinger)});
            break;
        case SDL_FINGERUP:
            fingers.erase(event.tfinger.fingerId);
            if (pointerFinger == event.tfinger.fingerId) {
                // Fingers still down do not take over the pointer; it stays free until a new
                // finger or the mouse presses.
                pointerFinger.reset();
                input.QueuePointer({PointerEvent::Kind::Up, fromFinger(event.tfinger)});
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // After either event the contents of render targets are gone, which is more than
            // losing the window's picture, so the painter gets a different call from the one
            // below.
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
            input.QueueScroll({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down queues a single press, not a stream of them.
            if (event.key.repeat) break;
            if (auto key = KeyOf(event.key.keysym.sym)) input.QueueKey(*key);
            break;
        default: break;
    }
    // A held mouse button counts as a touch, so holding it runs the battle as a finger would.
    input.SetTouchCount(static_cast<int>(fingers.size()) + (mouseHeld ? 1 : 0));
}

// Builds the draw list and paints it, but does not present; the result tells whether anything was
// painted. The size is in real output pixels, not logical ones, so the list can be built for the
// window's true resolution.
bool SdlBackend::Impl::Render() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const DrawList& list = drawList.Build(engine, *graphics, {static_cast<float>(w), static_cast<float>(h)});
    const bool painted = painter->Paint(list, drawList.PixelScale());
    // Ends the frame for graphics after both Build and Paint, since the list is built with it and
    // the painter was made with it.
    graphics->EndFrame();
    return painted;
}

// One turn of the game: events first, so that input acts in this very step, then the engine, the
// drawing and the present. Each part is timed for Bench.
bool SdlBackend::Impl::Frame(double step) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    const Uint64 now = SDL_GetPerformanceCounter();
    // A step given by the caller is used as it is, so scripts and Bench do not depend on the
    // clock; the cap below applies to measured time alone.
    if (step < 0) {
        if (options.fixedStep > 0) {
            step = options.fixedStep;
        } else {
            step = lastCounter ? static_cast<double>(now - *lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency())
                               : 1.0 / 60.0;
            // Keeps a stall from becoming one huge step: with a maxStep of 0.1, a pause of two
            // seconds moves the game on by 0.1 s.
            step = std::min(step, options.maxStep);
        }
    }
    // Noted even when the step was given, so a live run that follows a script measures from the
    // script's last frame.
    lastCounter = now;
    // Asked before the engine steps, so the game does not move on after the window was told to
    // close.
    if (quit) return false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since = [&](Uint64 from) { return static_cast<double>(SDL_GetPerformanceCounter() - from) / frequency; };
    Uint64 mark = SDL_GetPerformanceCounter();
    // The list still describes the previous frame here, so a window that was just turned takes
    // effect one frame later.
    if (!drawList.List().portrait) engine.Step(step);  // the game waits while the window stands upright
    lastStep = since(mark);
    mark = SDL_GetPerformanceCounter();
    // A frame that looks like the one on the screen is not presented: the window keeps it.
    lastShown = Render() || !presentedOnce;
    // Render stands left of the || above so that it runs on the first frame too; the other way
    // round, that frame would be presented without being drawn.
    lastDraw = since(mark);
    mark = SDL_GetPerformanceCounter();
    // An unchanged frame skips this and with it any wait for vsync, which leaves the pacing to the
    // sleep in Run.
    if (lastShown) SDL_RenderPresent(renderer);
    lastPresent = since(mark);
    if (!presentedOnce) {
        presentedOnce = true;
        // A default-constructed `launched` counts as not given; start-up is then measured from the
        // creation of this object.
        const auto from = options.launched != Clock::time_point{} ? options.launched : created;
        startupSeconds = std::chrono::duration<double>(Clock::now() - from).count();
        firstFrameEpoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    return !quit;
}

// The bare cost of a window for Bench: handles events, clears and presents, with no game step or
// drawing. It leaves presentedOnce alone, so the start-up figures remain those of a real frame.
bool SdlBackend::Impl::EmptyFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    const platform::Color c = DrawListBuilder::kBackground;
    // Rounds to the nearest value instead of cutting off: 0.5 gives 127.5, which becomes 128.
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderClear(renderer);
    lastStep = lastDraw = 0;
    lastShown = true;
    if (painter) painter->ScreenLost();  // the game's next frame must paint over the cleared window
    const Uint64 mark = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer);
    lastPresent = static_cast<double>(SDL_GetPerformanceCounter() - mark) / static_cast<double>(SDL_GetPerformanceFrequency());
    return !quit;
}

// The way back from HandleEvent's mapping, for made-up events: y is turned to run down (620 of 720
// becomes 100), then SDL adds its scale and bars.
SDL_Point SdlBackend::Impl::LogicalToWindow(Vec2 logical) const {
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(renderer, logical.x, LogicalSize().y - logical.y, &x, &y);
    return {x, y};
}

// [SECTION] SdlBackend

bool SdlBackend::Available(std::string& why, bool offscreenWillDo) {
    // Tells whether a window could be opened, by trying the video driver for real once the cheap
    // checks pass. With offscreenWillDo a driver that shows nothing is good enough.
    if (!FontsPresent(why)) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!offscreenWillDo && !asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Remembered so that a refusal below shuts down only a video system that was started here.
    const bool wasStarted = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The text is copied before SDL_Quit, which may clear SDL's error.
        why = fmt::format("no display: {}", SDL_GetError());
        SDL_Quit();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    // SDL may fall back to a driver without a screen. That is refused unless it was named
    // outright: SDL_VIDEODRIVER=dummy passes, while the same driver picked by SDL does not.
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

// Defined here because deleting Impl needs its full definition, which the header does not have.
SdlBackend::~SdlBackend() = default;

// A second call on an open window changes nothing. After a failure the parts are closed again, so
// a later call starts from the beginning.
bool SdlBackend::Open(std::string& why) {
    if (IsOpen()) return true;
    if (impl_->Open(why)) return true;
    impl_->Close();
    return false;
}

// The renderer stands for the whole: Impl::Open can still fail after creating it, but Close then
// sets it back to null.
bool SdlBackend::IsOpen() const { return impl_->renderer != nullptr; }
bool SdlBackend::QuitRequested() const { return impl_->quit; }
bool SdlBackend::HasSound() const { return impl_->audio != nullptr; }
int SdlBackend::SoundsPlayed() const { return impl_->audio ? impl_->audio->PlayedCount() : 0; }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
    return info.name;
}

bool SdlBackend::Frame(double step) { return IsOpen() && impl_->Frame(step); }

// Runs live until quitting is asked for, then saves the preferences. Returns 1 if the window is
// not open, otherwise 0.
int SdlBackend::Run() {
    if (!IsOpen()) return 1;
    double interval = 1.0 / 60.0;
    SDL_DisplayMode mode;
    // A refresh rate of 0 means that it is unknown, and 60 Hz is kept. The rate is read once,
    // before the loop.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode) == 0 && mode.refresh_rate > 0)
        interval = 1.0 / mode.refresh_rate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!impl_->Frame(-1)) break;
        // Where vsync does not hold the frame (no compositor, a virtual display) sleep instead of spinning.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // At 60 Hz a frame lasts 16.7 ms: one done in 4 ms sleeps for 12, the fraction being cut
        // off. One that took 15 ms is within the 2 ms margin and does not sleep, which leaves
        // frames already held by vsync alone.
        if (spent < interval - 0.002) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }
    impl_->SavePreferences();
    return 0;
}

// Plays a script through the same path as real input: each step puts an event in SDL's queue, and
// the frame after the switch picks it up. Waits run their own frames and shots need none, so both
// skip that last frame.
int SdlBackend::Run(const InputScript& script, bool quitAtEnd) {
    if (!IsOpen()) return 1;
    // Scripts step a fixed time so a replay gives the same screens every time.
    const double step = impl_->options.fixedStep > 0 ? impl_->options.fixedStep : 1.0 / 60.0;
    bool open = true;
    for (const ScriptStep& s : script.steps) {
        switch (s.kind) {
            case ScriptStep::Kind::Press: PushMouse(PointerEvent::Kind::Down, s.position); break;
            case ScriptStep::Kind::Move: PushMouse(PointerEvent::Kind::Move, s.position); break;
            case ScriptStep::Kind::Release: PushMouse(PointerEvent::Kind::Up, s.position); break;
            case ScriptStep::Kind::Key: PushKey(s.key); break;
            case ScriptStep::Kind::Wheel: PushWheel(s.position); break;
            case ScriptStep::Kind::Shot: {
                std::string why;
                // A failed shot ends the replay with an exception naming the script line, so a
                // missing picture cannot go unnoticed.
                if (!SaveScreenshot(s.path, why))
                    throw std::runtime_error(fmt::format("script line {}: {}", s.line, why));
                continue;
            }
            case ScriptStep::Kind::Wait: {
                // Waits are rounded up to whole frames: at 1/60, 0.11 s is 6.6 and takes 7. The
                // small subtraction keeps a quotient a hair above 6 from costing a seventh frame.
                const auto frames = static_cast<long>(std::ceil(s.seconds / step - 1e-9));
                for (long i = 0; i < frames && open; ++i) open = impl_->Frame(step);
                continue;
            }
            case ScriptStep::Kind::Quit: open = false; break;
        }
        if (!open) break;
        open = impl_->Frame(step);
        if (!open) break;
    }
    // Hands the window over to the live loop, which saves the preferences itself; the other
    // endings save them here.
    if (open && !quitAtEnd) return Run();
    impl_->SavePreferences();
    return 0;
}

// Entry i of each list belongs to the same frame. The lists are shorter than `frames` when
// quitting was asked for, as the frame that reports it is not recorded. A count of zero or less
// gives empty lists.
FrameTimes SdlBackend::Bench(int frames, bool empty) {
    FrameTimes times;
    if (!IsOpen()) return times;
    times.frames.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int i = 0; i < frames; ++i) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Each frame shows the game a sixtieth of a second on, as at 60 Hz, however fast it is painted.
        if (!(empty ? impl_->EmptyFrame() : impl_->Frame(1.0 / 60.0))) break;
        times.frames.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency);
        times.steps.push_back(impl_->lastStep);
        times.draws.push_back(impl_->lastDraw);
        times.presents.push_back(impl_->lastPresent);
        times.items.push_back(empty ? 0 : static_cast<double>(impl_->drawList.List().items.size()));
        times.kept.push_back(empty ? 0 : impl_->painter->ItemsKept());
        times.shown.push_back(impl_->lastShown ? 1 : 0);
    }
    times.startupSeconds = impl_->startupSeconds;
    times.firstFrameEpoch = impl_->firstFrameEpoch;
    return times;
}

// Paints the current state and reads it back in output pixels, bars included, without stepping the
// game. The picture is empty if the window is closed or the read fails.
Picture SdlBackend::ReadScreen(bool paintedWhole) {
    Picture picture;
    if (!IsOpen()) return picture;
    impl_->painter->ScreenLost();  // painted into the window's buffer however little changed
    // With paintedWhole the painter may not reuse its kept picture, so the result can be compared
    // with a normal one; the setting is put back right after.
    const bool keep = impl_->painter->keepPicture;
    impl_->painter->keepPicture = keep && !paintedWhole;
    impl_->Render();
    impl_->painter->keepPicture = keep;
    // Read the whole output: the logical size is lifted for the read and put back.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(impl_->renderer, &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
    // A read without a rectangle covers the viewport, so the viewport has to be the whole output
    // as well.
    SDL_RenderSetViewport(impl_->renderer, nullptr);
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, picture.pixels.data(), w * 4) != 0)
        picture = {};
    SDL_RenderSetLogicalSize(impl_->renderer, logicalW, logicalH);
    impl_->painter->ScreenLost();  // read, not presented
    return picture;
}

// Saves what ReadScreen paints as a PNG; on failure it returns false with the reason in `why`. A
// file that fails partway is not removed.
bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string& why) {
    if (!impl_->imgStarted) {
        why = "PNG writing is not available";
        return false;
    }
    Picture picture = ReadScreen();
    if (picture.Empty()) {
        why = fmt::format("cannot read the screen: {}", SDL_GetError());
        return false;
    }
    std::error_code ec;
    // The error is not looked at: if the folder could not be made, opening the file fails below
    // and gives the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows the picture's pixels instead of copying them, so `picture` has to live
    // until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA8888);
    // Written through a stdio stream of our own, whose flush and close report what the PNG writer does
    // not: a full disk (or /dev/full) fails here instead of passing for a saved picture.
    bool saved = false;
    if (std::FILE* out = surface ? std::fopen(file.string().c_str(), "wb") : nullptr) {
        // SDL_FALSE leaves the file open when the stream closes, so that the flush and close below
        // are ours to check.
        SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
        saved = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
        if (!saved) why = fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
        if (stream) SDL_RWclose(stream);
        const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
        // Taken now, because fclose can overwrite errno; the message further down uses whichever
        // of the two calls failed first.
        const std::string flushError = std::strerror(errno);
        const bool closed = std::fclose(out) == 0;
        if (saved && !(flushed && closed)) {
            saved = false;
            why = fmt::format("cannot write {}: {}", file.string(), flushed ? std::strerror(errno) : flushError);
        }
    } else {
        why = surface ? fmt::format("cannot write {}: {}", file.string(), std::strerror(errno))
                      : fmt::format("cannot read the screen: {}", SDL_GetError());
    }
    if (surface) SDL_FreeSurface(surface);
    // The painted frame is still waiting in the renderer, so it is shown here, whether or not the
    // file was written.
    SDL_RenderPresent(impl_->renderer);
    return saved;
}

// Reads an image into the same pixel format as ReadScreen, so the two can be compared directly. A
// file that cannot be read gives an empty picture.
Picture SdlBackend::LoadPicture(const std::filesystem::path& file) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    // Copied row by row, since a surface may pad its rows: three pixels are 12 bytes, but the
    // pitch can be 16.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y * rgba->w)], static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return picture;
}

// Queues a made-up mouse event, which takes effect when the next frame polls. It is given in
// window coordinates, like a real one, so SDL's own mapping is exercised too.
void SdlBackend::PushMouse(PointerEvent::Kind kind, Vec2 logical, bool emulatedByTouch) {
    if (!IsOpen()) return;
    const SDL_Point at = impl_->LogicalToWindow(logical);
    SDL_Event event{};
    // Marks the event as one that SDL derived from a touch, which HandleEvent is to drop.
    const Uint32 which = emulatedByTouch ? SDL_TOUCH_MOUSEID : 0;
    const Uint32 windowId = SDL_GetWindowID(impl_->window);
    if (kind == PointerEvent::Kind::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.which = which;
        // Reflects the presses handled so far; one still waiting in the queue does not show yet.
        event.motion.state = impl_->mouseHeld ? SDL_BUTTON_LMASK : 0;
        event.motion.x = at.x;
        event.motion.y = at.y;
    } else {
        event.type = kind == PointerEvent::Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = kind == PointerEvent::Kind::Down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
    }
    SDL_PushEvent(&event);
}

// Like PushMouse, but SDL gives fingers as fractions of the window: x 320 in a window 1280 wide is
// 0.25.
void SdlBackend::PushFinger(PointerEvent::Kind kind, std::int64_t finger, Vec2 logical) {
    if (!IsOpen()) return;
    const SDL_Point at = impl_->LogicalToWindow(logical);
    int w = 1, h = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    SDL_Event event{};
    event.type = kind == PointerEvent::Kind::Down ? SDL_FINGERDOWN : kind == PointerEvent::Kind::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // The floor of 1 keeps a window of no size from dividing by zero.
    event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(std::max(w, 1));
    event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(std::max(h, 1));
    event.tfinger.pressure = kind == PointerEvent::Kind::Up ? 0.f : 1.f;
    event.tfinger.windowID = SDL_GetWindowID(impl_->window);
    SDL_PushEvent(&event);
}

// Sends the press alone; HandleEvent takes no notice of key releases.
void SdlBackend::PushKey(Key key) {
    if (!IsOpen()) return;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(impl_->window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = CodeOf(key);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(CodeOf(key));
    SDL_PushEvent(&event);
}

void SdlBackend::PushWheel(Vec2 notches) {
    if (!IsOpen()) return;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(impl_->window);
    // The event carries whole notches, so 0.4 is lost and 1.5 becomes 2.
    event.wheel.x = static_cast<Sint32>(std::lround(notches.x));
    event.wheel.y = static_cast<Sint32>(std::lround(notches.y));
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

// Needs no window, hence no IsOpen check; the next frame sees the event and returns false.
void SdlBackend::PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void SdlBackend::SetWindowSize(int width, int height) {
    if (!IsOpen()) return;
    SDL_SetWindowSize(impl_->window, width, height);
    // Let the renderer see the new size before the next input is mapped.
    SDL_PumpEvents();
    // Takes out window events alone, so that queued presses and keys keep their order for the next
    // frame.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) impl_->HandleEvent(event);
}

// In window units, which on a high-density display can be fewer than the output pixels; zero by
// zero while closed.
Vec2 SdlBackend::WindowSize() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace backend
