/*
 * Plays a button's shine as a chain of routines: StartAnimation starts Intro, which grows the
 * button, sweeps the stripe once and hands over to Loop for the repeats. `animationStarted` links
 * them to StopAnimation: Loop ends at the first check that finds it cleared. The tweens run on
 * unscaled time, and Reduce motion is asked again at each pulse and sweep.
 */
#include "game/ShiningAnimation.h"

#include "game/AdvertisementManager.h"
#include "game/PlayerSettings.h"
#include "platform/Tween.h"

void ShiningAnimation::StartAnimation() {
    if (startIfVideoAvailable) {
        // Asked as an advert network would want; the answer does not change the shine.
        if (auto* adverts = AdvertisementManager::instance()) (void)adverts->IsVideoAvailable();
    }
    StartRoutine(Intro());
}

void ShiningAnimation::StopAnimation() {
    animationStarted = false;
    if (auto* stripe = shining.Get()) stripe->SetActive(false);
    gameObject().localScale = {1, 1, 1};
}

void ShiningAnimation::Pulse() {
    if (Game::PlayerSettings::ReduceMotion()) return;
    platform::Tween::Sequence()
        .Append(platform::Tween::Scale(&gameObject(), 1.05f, 0.25f))
        .Append(platform::Tween::Scale(&gameObject(), 1.f, 0.25f))
        .SetUnscaled();
}

void ShiningAnimation::Sweep() {
    auto* stripe = shining.Get();
    if (!stripe) return;
    // Intro has shown the stripe by now; without the sweep it would stand still over the button,
    // so it is hidden.
    if (Game::PlayerSettings::ReduceMotion()) {
        stripe->SetActive(false);
        return;
    }
    // The last sweep left the stripe at the far end, so each one starts by putting it back.
    stripe->localPosition.x = shiningMinPosX;
    platform::Tween::AnchorMoveX(stripe, shiningMaxPosX, 1).SetUnscaled();
}

platform::Routine ShiningAnimation::Intro() {
    animationStarted = true;
    if (auto* stripe = shining.Get()) stripe->SetActive(true);
    if (!Game::PlayerSettings::ReduceMotion())
        platform::Tween::Sequence()
            .Append(platform::Tween::Scale(&gameObject(), 1.05f, 0.75f))
            .Append(platform::Tween::Scale(&gameObject(), 1.f, 0.25f))
            .SetUnscaled();
    // The wait matches the growing half of the tween, so the first sweep sets off as the button is
    // at its largest.
    co_await platform::WaitSeconds{0.75};
    Sweep();
    StartRoutine(Loop());
}

platform::Routine ShiningAnimation::Loop() {
    if (!animationStarted) co_return;
    co_await platform::WaitSeconds{1.5};
    for (;;) {
        // A pulse takes 0.25 + 0.25 seconds, just the wait after it, so the two do not overlap.
        // With the 1.5 seconds after a sweep, one round lasts 2.5 seconds.
        Pulse();
        co_await platform::WaitSeconds{0.5};
        Pulse();
        co_await platform::WaitSeconds{0.5};
        Sweep();
        if (!animationStarted) co_return;
        co_await platform::WaitSeconds{1.5};
    }
}
