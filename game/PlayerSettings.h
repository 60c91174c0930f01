#pragma once

// The player's Sound, Music and Vibration switches, kept in the preferences. They start on: a key
// that was never written reads as on. What they switch acts at once.
namespace Game {

class PlayerSettings {
public:
    static constexpr const char* SoundKey = "Tavrinel_Settings_Sound";
    static constexpr const char* MusicKey = "Tavrinel_Settings_Music";
    static constexpr const char* VibrationKey = "Tavrinel_Settings_Vibration";

    static bool Sound();
    static bool Music();
    static bool Vibration();
    static void SetSound(bool on);
    // Starts or stops the music at once.
    static void SetMusic(bool on);
    static void SetVibration(bool on);

    // A short buzz of the device, when Vibration is on and the device can.
    static void Buzz(int milliseconds);
};

}  // namespace Game
