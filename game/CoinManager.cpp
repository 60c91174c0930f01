/*
 * Keeps the purse in a process-wide count and refreshes the label after Awake, Earn and Lose
 * change it. Lose goes through AtLeast, so a spend that is too large leaves the count alone and
 * starts the timed notice.
 */
#include "game/CoinManager.h"

#include <string>

#include "model/Numbers.h"
#include "model/ProcessState.h"

int CoinManager::Count = 0;

namespace {
[[maybe_unused]] const bool registered = (Storage::ProcessState::Register("CoinManager", [] { CoinManager::ResetStatics(); }), true);
}  // namespace

void CoinManager::Awake() {
    Count = count;
    Display();
}

void CoinManager::Display() {
    if (auto* label = coinDisplay.Get()) label->SetText(std::to_string(Count));
}

void CoinManager::Earn(int coin) {
    Count = SaturatingAdd(Count, coin);
    Display();
}

void CoinManager::Lose(int coin) {
    // The check comes first so that a spend before the purse is ready still shows the notice.
    if (!AtLeast(coin)) return;
    if (!readyToBuy) return;
    Count = SaturatingSub(Count, coin);
    Display();
}

bool CoinManager::AtLeast(int coin) {
    if (Count >= coin) return true;
    // The old timer would otherwise hide the new notice early: with 1.5 s, a second failure at 1.0
    // s would vanish at 1.5 s instead of 2.5 s.
    if (notice_.IsRunning()) StopRoutine(notice_);
    platform::Ref<platform::GameObject> target;
    if (auto* label = notEnoughText.Get()) target = &label->gameObject();
    notice_ = StartRoutine(Show(target, notEnoughTime));
    return false;
}

platform::Routine CoinManager::Show(platform::Ref<platform::GameObject> target, float time) {
    if (!target) co_return;
    target->SetActive(true);
    if (time <= 0) co_return;
    co_await platform::WaitSeconds{time};
    // Checked again because the label may have been destroyed during the wait.
    if (target) target->SetActive(false);
}
