#include "battle/TurnHint.h"

#include "battle/Master.h"
#include "game/TutorialFinger.h"
#include "model/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

bool TurnHint::Wanted() const {
    const Master* battle = master.Get();
    if (!battle || battle->matchEnded || battle->AutoPlay() || battle->turnCount > 0 || !battle->readyToFight) return false;
    if (gameObject().engine().clock.timeScale <= 0) return false;  // paused: the pause notice speaks
    // Once a run: a run's first battle is the one fought at turn 1.
    if (Storage::PlayerInfo::timeCount != 1) return false;
    return platform::Preferences::Current().GetInt(TutorialFinger::UsedKey) != 1;
}

bool TurnHint::Resting() const {
    const platform::GameObject* shown = hint.Get();
    return !shown || shown->activeSelf() == Wanted();
}

void TurnHint::Update() {
    platform::GameObject* shown = hint.Get();
    if (!shown) return;
    const bool wanted = Wanted();
    if (shown->activeSelf() != wanted) shown->SetActive(wanted);
}
