#include "game/CoinManager.h"

#include <string>

#include "model/Numbers.h"
#include "model/RunState.h"

void CoinManager::Awake() {
    // A resumed shop keeps the coins it rested with.
    if (!Storage::Run().resumingShop) Storage::Run().coinCount = count;
    Display();
}

void CoinManager::Display() {
    if (auto* label = coinDisplay.Get()) label->SetText(std::to_string(Storage::Run().coinCount));
}

void CoinManager::Earn(int coin) {
    Storage::Run().coinCount = SaturatingAdd(Storage::Run().coinCount, coin);
    Display();
}

void CoinManager::Lose(int coin) {
    // The check comes first so that a spend before the purse is ready still shows the notice.
    if (!AtLeast(coin)) return;
    if (!readyToBuy) return;
    Storage::Run().coinCount = SaturatingSub(Storage::Run().coinCount, coin);
    Display();
}

bool CoinManager::AtLeast(int coin) {
    if (Storage::Run().coinCount >= coin) return true;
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
