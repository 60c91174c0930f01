#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace backend {

// Plays named clips through SDL_mixer. Clips are made in code (SoundSynth) the first time a name
// is played; the hit sound is made when the device opens, so the first blow does not stutter.
class SdlAudio : public platform::AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open(std::string& why);
    void Close();
    bool IsOpen() const { return open_; }

    void Play(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, float volume) override;
    void StopMusic() override;
    int PlayedCount() const { return played_; }

private:
    struct Clip {
        std::vector<Uint8> bytes;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Clip* Get(const std::string& name);

    static constexpr int MusicChannel = 0;  // kept from the one-shots

    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    int played_ = 0;
    std::map<std::string, Clip> clips_;
};

}  // namespace backend
