#include "backend/web/WebBackend.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/audio/SoundSynth.h"
#include "backend/draw/AnimationLooks.h"
#include "backend/draw/DrawListBuilder.h"
#include "backend/web/CanvasList.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Links.h"

// The page's side of each call is in site/page.js (Module.page).
EM_JS(void, page_start, (int manualFrames), { Module.page.start(!!manualFrames); });
// `loop`: as the music, replacing the music that plays; -1 stops the music.
EM_JS(void, page_play, (const char* name, float volume, const std::int16_t* samples, int count, int rate, int loop), {
    Module.page.play(UTF8ToString(name), volume, samples ? HEAP16.subarray(samples >> 1, (samples >> 1) + count) : null, rate, loop);
});
// A clip made ahead, kept by the page until it is played.
EM_JS(void, page_keep_clip, (const char* name, const std::int16_t* samples, int count, int rate), {
    Module.page.keepClip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, page_vibrate, (int milliseconds), { Module.page.vibrate(milliseconds); });
// Whether the system asks for less motion; false where there is no page (a worker).
EM_JS(int, page_reduces_motion, (), {
    return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
EM_JS(void, painter_flash_tints, (const float* rgb, int count), {
    Module.painter.flashTints(Array.from(HEAPF32.subarray(rgb >> 2, (rgb >> 2) + 3 * count)));
});
EM_JS(void, page_open, (const char* url), { Module.page.open(UTF8ToString(url)); });
// An empty key asks for every entry, as one JSON object.
EM_JS(char*, page_storage_get, (const char* key), {
    var value = Module.page.storageGet(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});
EM_JS(void, page_storage_set, (const char* key, const char* value), {
    Module.page.storageSet(UTF8ToString(key), UTF8ToString(value));
});
EM_JS(void, page_save_run, (const char* key, const char* text), {
    Module.page.saveRun(UTF8ToString(key), UTF8ToString(text));
});
EM_JS(void, page_storage_remove, (const char* key), { Module.page.removeItem(UTF8ToString(key)); });
EM_JS(void, page_keep_line, (const char* key, const char* line, int maxLines), {
    Module.page.keepLine(UTF8ToString(key), UTF8ToString(line), maxLines);
});

namespace backend {

namespace {

WebBackend* current = nullptr;
constexpr int SampleRate = 44100;
// About a millisecond of a desktop's time a frame: the loop is in after some 40 frames, well before
// the first touch lets the page play anything.
constexpr std::size_t MusicSamplesPerFrame = 100000;

// Sounds are made in code once per name and handed to the page, which keeps them as audio buffers.
// Clips the game says it will play are made ahead, one a frame once a frame is on screen, so the
// frame that first plays one does not make it.
class WebAudio : public platform::AudioDevice {
public:
    void Play(const std::string& clip, float volume) override { Send(clip, volume, 0); }
    // A music loop not made yet is made once a frame is on screen: making it takes most of a second
    // on a slow phone, and the page cannot play it before the first touch anyway.
    void PlayMusic(const std::string& clip, float volume) override {
        pending_.reset();
        if (sent_.contains(clip)) Send(clip, volume, 1);
        else pending_ = Pending{clip, volume};
    }
    void StopMusic() override {
        pending_.reset();
        page_play("", 0, nullptr, 0, SampleRate, -1);
    }
    void Prepare(const std::string& clip) override {
        if (!sent_.contains(clip)) ahead_.insert(clip);
    }
    // Makes what waits: the music first, then one clip made ahead. The music loop is made a few
    // notes a frame: made whole on one frame it stopped the page for tens of milliseconds (several
    // times that on a phone) just after the first frame.
    void SendPending() {
        if (pending_ && pending_->clip == TavernMusic && !sent_.contains(pending_->clip)) {
            if (!music_) music_ = std::make_unique<MusicLoopMaker>(SampleRate);
            if (!music_->Step(MusicSamplesPerFrame)) return;
            const Pending music = *std::exchange(pending_, std::nullopt);
            ahead_.erase(music.clip);
            Hand(music.clip, music.volume, 1, music_->Pcm());
            music_.reset();
        } else if (pending_) {
            const Pending music = *std::exchange(pending_, std::nullopt);
            Send(music.clip, music.volume, 1);
        } else if (!ahead_.empty()) {
            const std::string clip = ahead_.extract(ahead_.begin()).value();
            if (!sent_.insert(clip).second) return;
            const auto samples = SynthesiseClip(clip, SampleRate);
            page_keep_clip(clip.c_str(), samples.data(), static_cast<int>(samples.size()), SampleRate);
        }
    }

private:
    void Send(const std::string& clip, float volume, int loop) {
        ahead_.erase(clip);
        if (sent_.contains(clip)) page_play(clip.c_str(), volume, nullptr, 0, SampleRate, loop);
        else Hand(clip, volume, loop, SynthesiseClip(clip, SampleRate));
    }
    // Plays a clip made now; the page keeps it for the next times.
    void Hand(const std::string& clip, float volume, int loop, const std::vector<std::int16_t>& samples) {
        sent_.insert(clip);
        page_play(clip.c_str(), volume, samples.data(), static_cast<int>(samples.size()), SampleRate, loop);
    }
    struct Pending {
        std::string clip;
        float volume;
    };
    std::set<std::string> sent_;
    std::set<std::string> ahead_;  // to make ahead
    std::optional<Pending> pending_;
    std::unique_ptr<MusicLoopMaker> music_;  // the music loop, while it is being made
};

class WebVibrator : public platform::Vibrator {
public:
    void Vibrate(int milliseconds) override { page_vibrate(milliseconds); }
};

class WebLinks : public platform::SystemLinkOpener {
protected:
    bool Hand(const std::string& url, std::string&) override {
        page_open(url.c_str());
        return true;
    }
};

std::optional<std::string> StorageGet(const std::string& key) {
    char* value = page_storage_get(key.c_str());
    if (!value) return std::nullopt;
    std::string copy(value);
    std::free(value);
    return copy;
}

}  // namespace

struct WebBackend::Impl {
    explicit Impl(platform::Engine& e) : engine(e) {}
    platform::Engine& engine;
    std::shared_ptr<WebAudio> audio;
    std::shared_ptr<WebLinks> links;
    std::shared_ptr<WebVibrator> vibrator;
    DrawListBuilder builder;
    CanvasMeasurer measurer;
    CanvasList list;
    KeptItems kept;
    platform::Vec2 output{0, 0};  // the canvas the kept picture fits, in pixels
    platform::Vec2 screen{0, 0};  // and the list's logical screen
    bool built = false;
};

WebBackend::WebBackend(platform::Engine& engine, WebOptions options)
    : impl_(std::make_unique<Impl>(engine)), options_(options) {}

WebBackend::~WebBackend() {
    if (current == this) current = nullptr;
}

WebBackend* WebBackend::Current() { return current; }

void WebBackend::Start() {
    current = this;
    impl_->links = std::make_shared<WebLinks>();
    platform::LinkOpener::SetCurrent(impl_->links);
    impl_->vibrator = std::make_shared<WebVibrator>();
    platform::Vibrator::SetCurrent(impl_->vibrator);
    if (options_.sound) {
        impl_->audio = std::make_shared<WebAudio>();
        platform::AudioDevice::SetCurrent(impl_->audio);
    }
    impl_->engine.systemReducesMotion = page_reduces_motion() != 0;
    page_start(options_.manualFrames ? 1 : 0);
}

void WebBackend::Frame(double step) {
    if (impl_->audio && impl_->built) impl_->audio->SendPending();
    impl_->engine.Step(std::clamp(step, 0.0, options_.maxStep));
}

void WebBackend::Build(float width, float height) {
    auto& impl = *impl_;
    const platform::Vec2 output{width, height};
    const DrawList& list = impl.builder.Build(impl.engine, impl.measurer, output);
    // Another canvas size (a turned phone, a zoom, another pixel ratio) needs another picture.
    if (!(output == impl.output) || !(list.size == impl.screen)) impl.kept.Forget();
    impl.output = output;
    impl.screen = list.size;
    impl.list.Encode(list, impl.kept.Next(list.items), impl.builder.PixelScale());
    if (!impl.built) {
        // What the first frames would otherwise stop for is made ready in idle time.
        impl.measurer.PrepareSizes();
        std::vector<float> tints;
        for (const platform::Color& c : LookTints()) tints.insert(tints.end(), {c.r, c.g, c.b});
        painter_flash_tints(tints.data(), static_cast<int>(tints.size() / 3));
    }
    impl.built = true;
}

const float* WebBackend::List() const { return impl_->built ? impl_->list.Data() : nullptr; }

void WebBackend::Pointer(int kind, float x, float y, int touches) {
    using Kind = platform::PointerEvent::Kind;
    auto& input = impl_->engine.input;
    if (kind >= 0 && kind <= 2) input.QueuePointer({static_cast<Kind>(kind), {x, y}});
    input.SetTouchCount(touches);
}

void WebBackend::Key(int key) {
    if (key >= 0 && key <= static_cast<int>(platform::Key::F12)) impl_->engine.input.QueueKey(static_cast<platform::Key>(key));
}

void WebBackend::Scroll(float x, float y) { impl_->engine.input.QueueScroll({x, y}); }

void WebBackend::Hidden() { platform::Preferences::Current().Save(); }

// [SECTION] storage

BrowserPreferences::BrowserPreferences() {
    const auto stored = StorageGet("");
    if (!stored) return;
    const auto entries = nlohmann::json::parse(*stored, nullptr, false);
    if (!entries.is_object()) return;
    for (const auto& [key, value] : entries.items()) {
        if (!value.is_string()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) values_[key] = number;
    }
}

void BrowserPreferences::SetInt(const std::string& key, int value) {
    MemoryPreferences::SetInt(key, value);
    page_storage_set(key.c_str(), std::to_string(value).c_str());
}

std::optional<std::string> BrowserSaveStore::Read() const { return StorageGet(Key); }

void BrowserSaveStore::Write(const std::string& text) { page_save_run(Key, text.c_str()); }

void BrowserSaveStore::Remove() { page_storage_remove(Key); }

std::string BrowserSaveStore::KeepAside() {
    const std::string aside = std::string(Key) + ".unreadable";
    if (const auto text = StorageGet(Key)) page_storage_set(aside.c_str(), text->c_str());
    page_storage_remove(Key);
    return aside;
}

void BrowserStorageSink::Write(const platform::LogEntry& entry) { page_keep_line(key_.c_str(), entry.text.c_str(), maxLines_); }

}  // namespace backend

// [SECTION] what the page calls

extern "C" {

EMSCRIPTEN_KEEPALIVE void tavrinel_frame(double seconds, float width, float height) {
    if (auto* web = backend::WebBackend::Current()) {
        web->Frame(seconds);
        web->Build(width, height);
    }
}

// Tests step exactly as a desktop script does: 1/60 s a frame.
EMSCRIPTEN_KEEPALIVE void tavrinel_step(int frames, float width, float height) {
    auto* web = backend::WebBackend::Current();
    if (!web) return;
    for (int i = 0; i < frames; ++i) web->Frame(1.0 / 60.0);
    web->Build(width, height);
}

// The draw list of the last frame (backend/web/CanvasList.h); 0 before the first.
EMSCRIPTEN_KEEPALIVE const float* tavrinel_list() {
    auto* web = backend::WebBackend::Current();
    return web ? web->List() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void tavrinel_pointer(int kind, float x, float y, int touches) {
    if (auto* web = backend::WebBackend::Current()) web->Pointer(kind, x, y, touches);
}

EMSCRIPTEN_KEEPALIVE void tavrinel_key(int key) {
    if (auto* web = backend::WebBackend::Current()) web->Key(key);
}

// In notches: y > 0 away from the player (the wheel turned up), x > 0 to the right.
EMSCRIPTEN_KEEPALIVE void tavrinel_scroll(float x, float y) {
    if (auto* web = backend::WebBackend::Current()) web->Scroll(x, y);
}

EMSCRIPTEN_KEEPALIVE void tavrinel_hidden() {
    if (auto* web = backend::WebBackend::Current()) web->Hidden();
}

// What a link in the game does with `url`, for the page's tests: web and mail links reach the page.
EMSCRIPTEN_KEEPALIVE void tavrinel_open_link(const char* url) { platform::LinkOpener::Current().Open(url); }

EMSCRIPTEN_KEEPALIVE const char* tavrinel_dump_scene() {
    static std::string dump;
    auto* web = backend::WebBackend::Current();
    dump = web ? web->DumpScene() : std::string();
    return dump.c_str();
}

}
