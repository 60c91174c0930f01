/*
 * Keeps the first manager as the instance across scene loads and destroys later copies. Effects go
 * through the source found in Awake, music through the audio device. The Sound switch is read for
 * each clip, but a change of the Music switch takes effect only when UpdateMusic is called.
 */
#include "game/AudioManager.h"

#include "game/PlayerSettings.h"
#include "platform/Engine.h"

void AudioManager::Awake() {
    if (!instance) {
        instance = this;
        sfxSource = GetComponent<platform::AudioSource>();
        if (!punchSfx.empty()) platform::AudioDevice::Current().Prepare(punchSfx);
        UpdateMusic();
    } else if (instance.Get() != this) {
        gameObject().Destroy();
    }
    // Marked in both cases; a duplicate is gone at the end of the frame anyway.
    gameObject().engine().DontDestroyOnLoad(&gameObject());
}

void AudioManager::PlaySfx(const std::string& clip, float volume) {
    auto* source = sfxSource.Get();
    if (!source || !Game::PlayerSettings::Sound()) return;
    source->volume = volume;
    source->PlayOneShot(clip);
}

void AudioManager::UpdateMusic() {
    const bool wanted = !music.empty() && Game::PlayerSettings::Music();
    // Acts only on a change, so repeated calls do not restart the loop.
    if (wanted == musicPlaying) return;
    musicPlaying = wanted;
    if (wanted) {
        platform::AudioDevice::Current().PlayMusic(music, musicVolume);
    } else {
        platform::AudioDevice::Current().StopMusic();
    }
}
