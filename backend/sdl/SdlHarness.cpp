/*
 * Drives the SDL window for scripts, benchmarks and tests, with the engine and the painter doing
 * the same work as in play. Injected input goes into SDL's event queue and takes effect only when
 * a later frame takes it out, so script replay pushes an event and then runs a frame. Screen reads
 * render the current state again, lift the logical size for the read and then tell the painter
 * that the screen's content is lost. Screenshots build on that read, and the benchmark copies the
 * timings that each frame leaves in the shared Impl.
 */
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "backend/sdl/InputScript.h"
#include "backend/sdl/SdlBackendImpl.h"

// What the window does for scripts, benchmarks and tests rather than for a player: script replay,
// frame timing, screenshots and input injected as the window system would deliver it.
namespace backend {

using platform::Key;
using platform::PointerEvent;
using platform::Vec2;

namespace {

// A key without a case here falls through to SDLK_UNKNOWN, so PushKey still sends an event for it.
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

}  // namespace

// Bench times this as a whole frame, but only the present is timed in here. Events still go
// through HandleEvent, so a close request ends an empty run too.
bool SdlBackend::Impl::EmptyFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    const platform::Color c = DrawListBuilder::kBackground;
    // Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5, which becomes 128. There is no clamp, so
    // the colour's parts must already lie in 0..1.
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderClear(renderer);
    // Zeroed so that Bench does not record the step and draw times of an earlier game frame for
    // this one.
    lastStep = lastDraw = 0;
    lastShown = true;
    if (painter) painter->ScreenLost();  // the game's next frame must paint over the cleared window
    const Uint64 mark = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer);
    lastPresent = static_cast<double>(SDL_GetPerformanceCounter() - mark) / static_cast<double>(SDL_GetPerformanceFrequency());
    return !quit;
}

// Logical y grows upwards and SDL's downwards, hence the flip: on a screen 720 high, y = 700
// becomes 20. SDL then applies the scale and the letterbox offset.
SDL_Point SdlBackend::Impl::LogicalToWindow(Vec2 logical) const {
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(renderer, logical.x, LogicalSize().y - logical.y, &x, &y);
    return {x, y};
}

// [SECTION] Script replay

int SdlBackend::Run(const InputScript& script, bool quitAtEnd) {
    if (!IsOpen()) return 1;
    // Scripts step frames of made-up times, not the real ones, so a replay gives the same screens
    // every time.
    platform::FramePacing frames = impl_->options.scriptFrames;
    bool open = true;
    for (const ScriptStep& s : script.steps) {
        switch (s.kind) {
            case ScriptStep::Kind::Press: PushMouse(PointerEvent::Kind::Down, s.position); break;
            case ScriptStep::Kind::Move: PushMouse(PointerEvent::Kind::Move, s.position); break;
            case ScriptStep::Kind::Release: PushMouse(PointerEvent::Kind::Up, s.position); break;
            case ScriptStep::Kind::Key: PushKey(s.key); break;
            // A wheel step carries its notches in the position field, so they are not mapped to
            // the window.
            case ScriptStep::Kind::Wheel: PushWheel(s.position); break;
            case ScriptStep::Kind::Shot: {
                std::string why;
                if (!SaveScreenshot(s.path, why))
                    throw std::runtime_error(fmt::format("script line {}: {}", s.line, why));
                // Skips the frame below: a shot takes no game time, so adding one to a script
                // leaves the later steps' timing as it was.
                continue;
            }
            case ScriptStep::Kind::Wait: {
                // Runs whole frames until the time is covered, so at 60 Hz a wait of 0.04 s takes
                // three frames (two make only 0.033). The 1e-9 absorbs rounding in the sum, which
                // could otherwise fall just short of the target and cost an extra frame.
                for (double waited = 0; waited < s.seconds - 1e-9 && open;) {
                    const double step = frames.Next();
                    waited += step;
                    open = impl_->Frame(step);
                }
                continue;
            }
            // This break leaves only the switch; the check below it ends the script. With open
            // false the run stops here even without quitAtEnd.
            case ScriptStep::Kind::Quit: open = false; break;
        }
        if (!open) break;
        open = impl_->Frame(frames.Next());
        if (!open) break;
    }
    // The ordinary loop saves the preferences itself when the window closes; the other ways out
    // save them here.
    if (open && !quitAtEnd) return Run();
    impl_->SavePreferences();
    return 0;
}

// [SECTION] Benchmarks and screenshots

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
        // An empty frame builds no list, and drawList may still hold one from an earlier game
        // frame, so zero is recorded instead.
        times.items.push_back(empty ? 0 : static_cast<double>(impl_->drawList.List().items.size()));
        times.kept.push_back(empty ? 0 : impl_->painter->ItemsKept());
        times.shown.push_back(impl_->lastShown ? 1 : 0);
    }
    // Copied after the loop because the first presented frame may be one of those just run.
    times.startupSeconds = impl_->startupSeconds;
    times.firstFrameEpoch = impl_->firstFrameEpoch;
    return times;
}

Picture SdlBackend::ReadScreen(bool paintedWhole) {
    Picture picture;
    if (!IsOpen()) return picture;
    impl_->painter->ScreenLost();  // painted into the window's buffer however little changed
    const bool keep = impl_->painter->keepPicture;
    // Can only switch keeping off, never on. With it off, Paint draws the full list straight onto
    // the screen; the caller's setting comes back right after the render.
    impl_->painter->keepPicture = keep && !paintedWhole;
    impl_->Render();
    impl_->painter->keepPicture = keep;
    // Read the whole output: the logical size is lifted for the read and put back.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(impl_->renderer, &logicalW, &logicalH);
    // Without a logical size the read covers the real output pixels, letterbox bars included.
    SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
    SDL_RenderSetViewport(impl_->renderer, nullptr);
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // RGBA8888 is a packed 32-bit format, so each element reads 0xRRGGBBAA whatever the machine's
    // byte order. A failed read gives an empty picture, which SaveScreenshot tests for.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, picture.pixels.data(), w * 4) != 0)
        picture = {};
    // Put back even after a failed read: the painter sets the logical size only when the list's
    // size changes, so later frames would otherwise be drawn unscaled.
    SDL_RenderSetLogicalSize(impl_->renderer, logicalW, logicalH);
    impl_->painter->ScreenLost();  // read, not presented
    return picture;
}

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
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed fopen below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows the picture's pixels without copying them, so picture must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA8888);
    // Written through a stdio stream of our own, whose flush and close report what the PNG writer does
    // not: a full disk (or /dev/full) fails here instead of passing for a saved picture.
    bool saved = false;
    if (std::FILE* out = surface ? std::fopen(file.string().c_str(), "wb") : nullptr) {
        // SDL_FALSE leaves the FILE open when the stream is closed, so that the flush and close
        // below can be checked.
        SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
        saved = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
        if (!saved) why = fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
        if (stream) SDL_RWclose(stream);
        const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
        // Taken before fclose, which may overwrite errno.
        const std::string flushError = std::strerror(errno);
        const bool closed = std::fclose(out) == 0;
        // Only a save that had succeeded so far gets this message, so the PNG writer's own reason
        // is kept.
        if (saved && !(flushed && closed)) {
            saved = false;
            why = fmt::format("cannot write {}: {}", file.string(), flushed ? std::strerror(errno) : flushError);
        }
    } else {
        why = surface ? fmt::format("cannot write {}: {}", file.string(), std::strerror(errno))
                      : fmt::format("cannot read the screen: {}", SDL_GetError());
    }
    if (surface) SDL_FreeSurface(surface);
    // ReadScreen painted the frame without presenting it, so it is shown here, even if writing the
    // file failed.
    SDL_RenderPresent(impl_->renderer);
    return saved;
}

// Converts to the format ReadScreen uses, so a stored picture and a fresh read can be compared
// pixel by pixel. The result is empty when the file cannot be loaded or converted.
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
    // Copied row by row because a surface's pitch may be larger than width * 4, while Picture's
    // rows are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y * rgba->w)], static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return picture;
}

// [SECTION] Injected input

void SdlBackend::PushMouse(PointerEvent::Kind kind, Vec2 logical, bool emulatedByTouch) {
    if (!IsOpen()) return;
    // With a logical size set, SDL itself maps mouse events of the renderer's window to logical
    // coordinates, so the event needs window coordinates and the window's id.
    const SDL_Point at = impl_->LogicalToWindow(logical);
    SDL_Event event{};
    const Uint32 which = emulatedByTouch ? SDL_TOUCH_MOUSEID : 0;
    const Uint32 windowId = SDL_GetWindowID(impl_->window);
    if (kind == PointerEvent::Kind::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.which = which;
        // Pushing a press does not change mouseHeld here, so a move queued right behind it carries
        // the state from before that press.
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

void SdlBackend::PushFinger(PointerEvent::Kind kind, std::int64_t finger, Vec2 logical) {
    if (!IsOpen()) return;
    const SDL_Point at = impl_->LogicalToWindow(logical);
    int w = 1, h = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    SDL_Event event{};
    event.type = kind == PointerEvent::Kind::Down ? SDL_FINGERDOWN : kind == PointerEvent::Kind::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window: 320 in a window 1280 wide becomes
    // 0.25.
    event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(std::max(w, 1));
    event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(std::max(h, 1));
    event.tfinger.pressure = kind == PointerEvent::Kind::Up ? 0.f : 1.f;
    event.tfinger.windowID = SDL_GetWindowID(impl_->window);
    SDL_PushEvent(&event);
}

// Sends a press only, with no release after it.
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
    // Only whole notches are sent: 0.4 becomes 0 and 1.5 becomes 2.
    event.wheel.x = static_cast<Sint32>(std::lround(notches.x));
    event.wheel.y = static_cast<Sint32>(std::lround(notches.y));
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

// Needs no open window, as it touches only SDL's queue.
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
    // Takes only window events and passes them to HandleEvent; queued mouse, touch and key events
    // stay in order for the next frame.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) impl_->HandleEvent(event);
}

}  // namespace backend
