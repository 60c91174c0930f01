#pragma once

// The player's Sound, Music, Vibration and Reduce motion switches, kept in the preferences. The
// first three start on: a key that was never written reads as on. Reduce motion starts as the
// system asks (Engine::systemReducesMotion). What they switch acts at once.
namespace Game {

class PlayerSettings {
public:
    static constexpr const char* SoundKey = "Tavrinel_Settings_Sound";
    static constexpr const char* MusicKey = "Tavrinel_Settings_Music";
    static constexpr const char* VibrationKey = "Tavrinel_Settings_Vibration";
    static constexpr const char* ReduceMotionKey = "Tavrinel_Settings_ReduceMotion";

    static bool Sound();
    static bool Music();
    static bool Vibration();
    static void SetSound(bool on);
    // Starts or stops the music at once.
    static void SetMusic(bool on);
    static void SetVibration(bool on);
    // Less movement on the screen: no camera shake, flying coins or card flips, no pulsing, and
    // floating numbers that show without growing. Only looks: a run plays the same either way.
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);
    // How long a look's movement lasts that takes `seconds` as authored: a quarter with Reduce motion.
    static float MotionSeconds(float seconds);

    // A short buzz of the device, when Vibration is on and the device can.
    static void Buzz(int milliseconds);
};

}  // namespace Game
