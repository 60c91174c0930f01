/*
 * Turns clip names into sound through SDL_mixer, with the samples synthesised in code and
 * converted to the device's format. Open settles that format, which Get needs before it can build
 * a clip. Play and PlayMusic both fetch clips through Get, which caches them by name until Close.
 * One-shots share the free channels, while the music has a channel to itself.
 */
#include "backend/sdl/SdlAudio.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/audio/SoundSynth.h"

namespace backend {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = fmt::format("no audio: {}", SDL_GetError());
        return false;
    }
    // The device may settle on another rate, format or channel count than asked, so the next step
    // reads back what it really uses.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = fmt::format("no audio device: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(16);  // room for overlapping one-shots
    Mix_ReserveChannels(1);    // and one for the music
    open_ = true;
    Get("hit");
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    // Playing channels must stop before their samples are freed; the bytes go last, as the chunks
    // point into them.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

SdlAudio::Clip* SdlAudio::Get(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.chunk ? &it->second : nullptr;
    // The entry is made before the work, so a name that fails keeps a null chunk and is not
    // synthesised again.
    Clip& clip = clips_[name];
    const std::vector<std::int16_t> mono = SynthesiseClip(name, frequency_);
    SDL_AudioCVT cvt;
    if (mono.empty() || SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency_, format_, static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    const auto length = static_cast<int>(mono.size() * sizeof(std::int16_t));
    // Conversion runs in place and needs room to grow: 1000 mono samples are 2000 bytes, but 4000
    // in 16-bit stereo.
    clip.bytes.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(clip.bytes.data(), mono.data(), static_cast<std::size_t>(length));
    cvt.buf = clip.bytes.data();
    cvt.len = length;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    clip.bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : length));
    // The chunk borrows the bytes, so they must not be resized after this.
    clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
    return clip.chunk ? &clip : nullptr;
}

void SdlAudio::Play(const std::string& name, float volume) {
    if (!open_) return;
    Clip* clip = Get(name);
    if (!clip) return;
    // The volume belongs to the clip, so a second play in the same frame sets it for both.
    Mix_VolumeChunk(clip->chunk, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(-1, clip->chunk, 0) >= 0) ++played_;  // every channel busy: this one-shot is dropped
}

void SdlAudio::PlayMusic(const std::string& name, float volume) {
    if (!open_) return;
    Clip* clip = Get(name);
    if (!clip) return;
    Mix_Volume(MusicChannel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Looping with -1 repeats until StopMusic or another PlayMusic takes the channel.
    Mix_PlayChannel(MusicChannel, clip->chunk, -1);
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltChannel(MusicChannel);
}

}  // namespace backend
