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
    // One clip looping under everything else until stopped; a new one replaces it.
    virtual void PlayMusic(const std::string& clip, float volume) = 0;
    virtual void StopMusic() = 0;
    // A clip the game will play later: a device that makes its sounds may make it ahead, off the
    // frame that first plays it.
    virtual void Prepare(const std::string& /*clip*/) {}

    static AudioDevice& Current();
    static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

// Plays nothing and keeps nothing; the headless default. A headless session plays runs by the
// thousand, and a device that kept every clip would grow with each one.
class SilentAudio : public AudioDevice {
public:
    void Play(const std::string& /*clip*/, float /*volume*/) override {}
    void PlayMusic(const std::string& /*clip*/, float /*volume*/) override {}
    void StopMusic() override {}
};

// Plays nothing and remembers what it was asked to play; for tests.
class RecordingAudio : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void Play(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    void PlayMusic(const std::string& clip, float volume) override { music = {clip, volume}; }
    void StopMusic() override { music = {}; }
    std::vector<Played> played;
    Played music{};  // the clip looping now; empty when none
};

// A source with a volume that plays clips once.
class AudioSource : public Component {
public:
    float volume = 1;
    void PlayOneShot(const std::string& clip) { AudioDevice::Current().Play(clip, volume); }
};

// What buzzes the device in the hand. The default does nothing: a desktop has nothing to buzz.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }

    static Vibrator& Current();
    static void SetCurrent(std::shared_ptr<Vibrator> vibrator);
};

// Remembers every buzz; for tests.
class RecordingVibrator : public Vibrator {
public:
    void Vibrate(int milliseconds) override { buzzes.push_back(milliseconds); }
    std::vector<int> buzzes;
};

}  // namespace platform
