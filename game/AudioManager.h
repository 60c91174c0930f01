#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// Plays one-shot sound effects through the audio source on its own object while the player's
// Sound switch is on, and loops the music quietly under them while Music is on. Reach it through
// Instance():
//   if (auto* audio = AudioManager::Instance()) audio->PlayPunchSfx();
class AudioManager : public platform::Component {
public:
    static AudioManager* Instance() { return instance.Get(); }

    std::string punchSfx;  // the hit sound, authored
    std::string music;     // the music loop, authored; none when empty
    float musicVolume = 0.25f;

    void Awake() override;

    // Sets the source's volume (0 to 1), then plays `clip` once; one-shot sounds may overlap.
    void PlaySfx(const std::string& clip, float volume);
    void PlayPunchSfx() { PlaySfx(punchSfx, 1); }
    // Starts the music when Music is on and it is not playing, stops it when Music is off.
    void UpdateMusic();

private:
    static inline platform::Ref<AudioManager> instance;
    platform::Ref<platform::AudioSource> sfxSource;
    bool musicPlaying = false;
};
