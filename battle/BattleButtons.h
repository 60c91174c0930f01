#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Toggle.h"

// Turns the battle's pause, fast-speed and auto-play toggles into the engine's time scale and into
// preferences, so fast speed and auto-play carry over to the next battle and the next launch.
// The toggles start off in the scene; a stored "on" takes effect through their change notification.
class BattleButtons : public platform::Component {
public:
    static constexpr const char* SpeedKey = "Tavrinel_BattleButton_Speed";
    static constexpr const char* AutoplayKey = "Tavrinel_BattleButton_Autoplay";

    platform::Ref<platform::Toggle> pause;
    platform::Ref<platform::Toggle> autoplay;
    platform::Ref<platform::Toggle> speed;
    platform::Ref<platform::GameObject> pausedNotice;  // shown while paused
    platform::Ref<platform::GameObject> watchingNotice;  // shown while a battle is watched again
    int maxSpeed = 10;  // time scale of fast speed

    void Start() override;

    // What the speed toggle is kept at, so the next battle starts at that speed.
    static void KeepFastSpeed(bool fast);

    // Value-changed handlers; they read the toggles' state, not the value passed.
    void TogglePause(bool value);
    void ToggleSpeed(bool value);
    void ToggleAutoplay(bool value);

    int TimeScale() const { return timeScale; }

private:
    static bool IsOn(const platform::Ref<platform::Toggle>& toggle) { return toggle && toggle->IsOn(); }
    void SetTimeScale(float value);

    int timeScale = 1;  // applies whenever the game is not paused
};
