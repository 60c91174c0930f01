/*
 * Half a second after Start the stored run count is checked, and the prompt opens on its first
 * part if the count fits and the stored flag is not set. From there the player moves on to the
 * rating part or closes the panel. Rating and refusing both store the flag, which stops later
 * prompts; the other ways of closing leave it as it was.
 */
#include "frontend/Rate.h"

#include "game/AnalyticsManager.h"
#include "platform/Links.h"
#include "platform/Preferences.h"

namespace Main_menu {

namespace {
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* target = object.Get()) target->SetActive(active);
}
}  // namespace

void Rate::Start() {
    Invoke([this] { CheckForRatePanel(); }, 0.5);
}

void Rate::CheckForRatePanel() {
    // Looks again every second while the tier panel is up, and goes on once it is hidden or unset.
    if (auto* tier = tierPanel.Get(); tier && tier->activeSelf()) {
        Invoke([this] { CheckForRatePanel(); }, 1);
        return;
    }
    auto& preferences = platform::Preferences::Current();
    rateButtonPressed = preferences.GetInt(RatePressedKey) != 0;
    const int levelCount = preferences.GetInt(LevelCountKey);
    // Equality, not a threshold: a count of 4 shows nothing, while a count still at 3 prompts
    // again on the next Start after Later.
    if ((levelCount != 3 && levelCount != 10) || rateButtonPressed) return;
    showReason = levelCount == 3 ? "session_3" : "session_10";
    DisplayPanel();
}

void Rate::DisplayPanel() {
    SetActive(Panel, true);
    SetActive(lovePartPanel, true);
    SetActive(ratePartPanel, false);
}

void Rate::OnClick_ShowRatePanel() {
    SetActive(lovePartPanel, false);
    SetActive(ratePartPanel, true);
}

void Rate::OnClick_HideLovePanel() { SetActive(Panel, false); }

void Rate::OnClick_Later() { SetActive(Panel, false); }

void Rate::OnClick_Rate() {
    // Stored before the link is opened, whatever the opener then does.
    platform::Preferences::Current().SetInt(RatePressedKey, 1);
    rateButtonPressed = true;
    platform::LinkOpener::Current().Open(platform::AppIdentity::Current().StorePage());
    if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent("rate_us");
    SetActive(ratePartPanel, false);
    SetActive(Panel, false);
}

void Rate::OnClick_Never() {
    SetActive(Panel, false);
    platform::Preferences::Current().SetInt(RatePressedKey, 1);
    rateButtonPressed = true;
}

}  // namespace Main_menu
