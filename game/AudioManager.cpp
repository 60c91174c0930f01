#include "game/AudioManager.h"

#include "platform/Engine.h"

void AudioManager::Awake() {
    if (!instance) {
        instance = this;
        sfxSource = GetComponent<platform::AudioSource>();
    } else if (instance.Get() != this) {
        gameObject().Destroy();
    }
    // Marked in both cases; a duplicate is gone at the end of the frame anyway.
    gameObject().engine().DontDestroyOnLoad(&gameObject());
}

void AudioManager::PlaySfx(const std::string& clip, float volume) {
    auto* source = sfxSource.Get();
    if (!source) return;
    source->volume = volume;
    source->PlayOneShot(clip);
}
