#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

// What the backend plays sounds through. Clips are names the backend resolves.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const std::string& clip, float volume) = 0;

    static AudioDevice& Current();
    static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

// Plays nothing and remembers what it was asked to play; the headless default.
class RecordingAudio : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void Play(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    std::vector<Played> played;
};

// A source with a volume that plays clips once.
class AudioSource : public Component {
public:
    float volume = 1;
    void PlayOneShot(const std::string& clip) { AudioDevice::Current().Play(clip, volume); }
};

}  // namespace platform
