/*
 * Keeps the hint and the auto-play finger's look in step with two conditions, toggling an object
 * only when it differs. Pending tells whether this battle still owes the hint; Wanted narrows that
 * to moments when a turn can start and the clock runs.
 */
#include "battle/TurnHint.h"

#include "battle/Master.h"
#include "game/TutorialFinger.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

bool TurnHint::Pending() const {
    const Master* battle = master.Get();
    if (!battle || battle->matchEnded || battle->AutoPlay() || battle->turnCount > 0) return false;
    // Once a run: a run's first battle is the one fought at turn 1.
    if (Storage::Run().playerInfo.timeCount != 1) return false;
    return platform::Preferences::Current().GetInt(TutorialFinger::UsedKey) != 1;
}

bool TurnHint::Wanted() const {
    const Master* battle = master.Get();
    if (!battle || !battle->readyToFight) return false;
    if (gameObject().engine().clock.timeScale <= 0) return false;  // paused: the pause notice speaks
    return Pending();
}

// True exactly when Update would toggle nothing, so a condition changed in one must be changed in
// the other.
bool TurnHint::Resting() const {
    const platform::GameObject* shown = hint.Get();
    const platform::GameObject* held = finger.Get();
    return (!shown || shown->activeSelf() == Wanted()) && (!held || held->activeSelf() != Pending());
}

void TurnHint::Update() {
    if (platform::GameObject* shown = hint.Get(); shown && shown->activeSelf() != Wanted()) shown->SetActive(!shown->activeSelf());
    if (platform::GameObject* held = finger.Get(); held && held->activeSelf() == Pending()) held->SetActive(!held->activeSelf());
}
