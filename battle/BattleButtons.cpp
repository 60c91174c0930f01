/*
 * Restores the stored speed and auto-play choices when a battle starts, then turns toggle changes
 * into clock speed and saved preferences. The chosen speed is held apart from the clock's scale,
 * so a pause can set the clock to 0 without losing it.
 */
#include "battle/BattleButtons.h"

#include "battle/Master.h"

#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "game/TutorialFinger.h"

void BattleButtons::Start() {
    if (const Master* master = gameObject().engine().FindObjectOfType<Master>(); master && master->Watching()) {
        // A battle watched again plays by itself at normal speed: only the pause is the player's.
        for (const auto& toggle : {speed, autoplay})
            if (toggle) toggle->gameObject().SetActive(false);
        if (auto* notice = watchingNotice.Get()) notice->SetActive(true);
        // Leaving here keeps the stored choices unapplied but intact for the next battle that is
        // played.
        return;
    }
    auto& preferences = platform::Preferences::Current();
    if (preferences.GetInt(AutoplayKey) != 0)
        if (auto* toggle = autoplay.Get()) toggle->SetIsOn(true);
    // Switching the toggle on runs ToggleSpeed, which sets the speed and stores the same 1 again.
    if (preferences.GetInt(SpeedKey) != 0)
        if (auto* toggle = speed.Get()) toggle->SetIsOn(true);
}

void BattleButtons::KeepFastSpeed(bool fast) { platform::Preferences::Current().SetInt(SpeedKey, fast ? 1 : 0); }

void BattleButtons::SetTimeScale(float value) { gameObject().engine().clock.timeScale = value; }

void BattleButtons::TogglePause(bool) {
    SetTimeScale(IsOn(pause) ? 0.f : static_cast<float>(timeScale));
    if (auto* notice = pausedNotice.Get()) notice->SetActive(IsOn(pause));
}

void BattleButtons::ToggleSpeed(bool) {
    timeScale = IsOn(speed) ? maxSpeed : 1;
    // While paused only the choice changes: with maxSpeed 10 the clock stays at 0, and TogglePause
    // applies 10 on resuming.
    if (!IsOn(pause)) SetTimeScale(static_cast<float>(timeScale));
    KeepFastSpeed(IsOn(speed));
}

void BattleButtons::ToggleAutoplay(bool) {
    platform::Preferences::Current().SetInt(AutoplayKey, IsOn(autoplay) ? 1 : 0);
    // Once auto-play has been found, the hint is not needed again.
    if (auto* finger = gameObject().engine().FindObjectOfType<TutorialFinger>()) finger->HideFinger();
}
