#include "battle/MatchEnd.h"

namespace Battle::UI {

void MatchEnd::ShowPopup(Result) {}

platform::Routine MatchEnd::ShowPopupRoutine(Result) { co_return; }

void MatchEnd::EndBattleScene() {}

void MatchEnd::WatchRewardedToGetLife() {}

void MatchEnd::AddLife() {}

void MatchEnd::ShowContinueBtn() {}

void MatchEnd::ShowAddLifeBtn() {}

void MatchEnd::HideHpText() {}

}  // namespace Battle::UI
