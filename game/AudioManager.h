#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// Plays one-shot sound effects through the audio source on its own object. Reach it through
// Instance():
//   if (auto* audio = AudioManager::Instance()) audio->PlayPunchSfx();
class AudioManager : public platform::Component {
public:
    static AudioManager* Instance() { return instance.Get(); }

    std::string punchSfx;  // the hit sound, authored

    void Awake() override;

    // Sets the source's volume (0 to 1), then plays `clip` once; one-shot sounds may overlap.
    void PlaySfx(const std::string& clip, float volume);
    void PlayPunchSfx() { PlaySfx(punchSfx, 1); }

private:
    static inline platform::Ref<AudioManager> instance;
    platform::Ref<platform::AudioSource> sfxSource;
};
