/*
 * Reads and writes the player's switches straight through the current preferences and holds no
 * copy, so a change shows at the next read. The plain switches share Read and Write; ReduceMotion
 * has a fallback of its own.
 */
#include "game/PlayerSettings.h"

#include "game/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace Game {

namespace {
bool Read(const char* key) {
    const auto& preferences = platform::Preferences::Current();
    // A stored 0 is off and any other number is on.
    return !preferences.HasKey(key) || preferences.GetInt(key) != 0;
}

void Write(const char* key, bool on) {
    auto& preferences = platform::Preferences::Current();
    preferences.SetInt(key, on ? 1 : 0);
    preferences.Save();
}
}  // namespace

bool PlayerSettings::Sound() { return Read(SoundKey); }
bool PlayerSettings::Music() { return Read(MusicKey); }
bool PlayerSettings::Vibration() { return Read(VibrationKey); }

void PlayerSettings::SetSound(bool on) { Write(SoundKey, on); }

void PlayerSettings::SetMusic(bool on) {
    // Stored before the manager is told, so an update that reads Music() finds the new value.
    Write(MusicKey, on);
    if (auto* audio = AudioManager::Instance()) audio->UpdateMusic();
}

void PlayerSettings::SetVibration(bool on) { Write(VibrationKey, on); }

bool PlayerSettings::ReduceMotion() {
    const auto& preferences = platform::Preferences::Current();
    // Read would turn a missing key into on, so it is not used here. Once a choice is stored, the
    // system's wish no longer counts; with neither a choice nor an engine, motion stays full.
    if (preferences.HasKey(ReduceMotionKey)) return preferences.GetInt(ReduceMotionKey) != 0;
    return platform::Engine::HasCurrent() && platform::Engine::Current().systemReducesMotion;
}

void PlayerSettings::SetReduceMotion(bool on) { Write(ReduceMotionKey, on); }

float PlayerSettings::MotionSeconds(float seconds) { return ReduceMotion() ? seconds / 4 : seconds; }

void PlayerSettings::Buzz(int milliseconds) {
    if (Vibration()) platform::Vibrator::Current().Vibrate(milliseconds);
}

}  // namespace Game
