/*
 * Shows the hint finger until a stored preference says it was dismissed. Start checks that
 * preference and sets the wiggle going; HideFinger writes it, so the next finger to start removes
 * itself.
 */
#include "game/TutorialFinger.h"

#include "game/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Tween.h"

void TutorialFinger::Start() {
    if (platform::Preferences::Current().GetInt(UsedKey) == 1) {
        gameObject().Destroy();
        return;
    }
    if (!wiggles || Game::PlayerSettings::ReduceMotion()) return;
    WiggleAnimation();
    repeat = StartRoutine(platform::RepeatedCall([this] { WiggleAnimation(); }, 1, 1));
}

// One wiggle takes a second: half to grow, half to shrink.
void TutorialFinger::WiggleAnimation() {
    platform::GameObject* finger = &gameObject();
    // The finger may be destroyed while it grows, so the callback holds a weak handle and shrinks
    // it only if it is still there.
    platform::Tween::Scale(finger, 1.1f, 0.5f).OnComplete([finger = platform::Ref<platform::GameObject>(finger)] {
        if (finger) platform::Tween::Scale(finger.Get(), 1.0f, 0.5f);
    });
}

void TutorialFinger::HideFinger() {
    StopRoutine(repeat);
    auto& preferences = platform::Preferences::Current();
    preferences.SetInt(UsedKey, 1);
    preferences.Save();
    gameObject().Destroy();
}
