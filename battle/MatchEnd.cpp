/*
 * Shows how a battle ended and handles the buttons that lead on from there. ShowPopup sets the
 * scene up and starts a routine that first draws the bars as they stood before the battle, waits,
 * then moves them to the counters in Storage::Run() and brings in the buttons. Those counters must
 * therefore already hold the result when ShowPopup is called. The button handlers read the run
 * again when pressed, so a heart gained in the meantime changes where the player goes next.
 */
#include "battle/MatchEnd.h"

#include "battle/Master.h"

#include <string_view>

#include "game/AdvertisementManager.h"
#include "game/AnalyticsManager.h"
#include "game/InterstitialsManager.h"
#include "game/PlayerSettings.h"
#include "game/SavedRun.h"
#include "game/ShiningAnimation.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Tween.h"
#include "platform/ui/TextLabel.h"

namespace Battle::UI {

namespace {

// Floating point, so that dividing a counter by it keeps the fraction: 2 hearts fill 0.4 of the
// bar.
constexpr float MaxHearts = 5;
constexpr float FullTrophies = 10;
// The trophy bar is ten cells 120 wide; the heart cells are 148 apart, the first at 103.
constexpr float TrophyCell = 120;
constexpr float HeartCell = 148;
constexpr float FirstHeart = 103;

void SetFill(const platform::Ref<platform::Image>& image, double fill) {
    if (auto* bar = image.Get()) bar->SetFillAmount(static_cast<float>(fill));
}

void SetPicture(const platform::Ref<platform::Image>& image, const std::string& picture) {
    if (auto* target = image.Get()) target->picture = picture;
}

void Burst(const platform::Ref<platform::ParticleEffect>& particle, float x) {
    auto* effect = particle.Get();
    if (!effect) return;
    auto& object = effect->gameObject();
    object.localPosition = {x, 0, object.localPosition.z};
    object.SetActive(true);
    effect->Play();
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* target = object.Get()) target->SetActive(active);
}
}  // namespace

void MatchEnd::ShowPopup(Result matchResult) {
    // Back to normal speed, whatever the battle ran at, before the routine begins its waits.
    gameObject().engine().clock.timeScale = 1;
    for (auto& object : toHide) SetActive(object, false);
    platform::Preferences::Current().SetInt("Tavrinel_Rate_FirstGame", 0);
    SetActive(general, true);
    StartRoutine(ShowPopupRoutine(matchResult));
}

platform::Routine MatchEnd::ShowPopupRoutine(Result matchResult) {
    // The counters already hold this battle's result: the bars start from the state before it.
    const double wins = Storage::Run().playerInfo.winCount, hearts = Storage::Run().playerInfo.heartsCount;
    // With 4 wins after a victory the trophy bar starts at (4 - 1) / 10 = 0.3 and later goes to
    // 0.4. With 2 hearts left after a defeat the heart bar starts at (2 + 1) / 5 = 0.6 and later
    // drops to 0.4. A draw undoes nothing, so its bars start at their final values.
    switch (matchResult) {
        case Result::Win:
            SetFill(trophies, (wins - 1) / FullTrophies);
            SetFill(lives, hearts / MaxHearts);
            SetPicture(banner, victory.banner);
            SetPicture(emotion, victory.emotion);
            Storage::Run().playerInfo.lostBattle = false;
            break;
        case Result::Defeat:
            SetFill(trophies, wins / FullTrophies);
            SetFill(lives, (hearts + 1) / MaxHearts);
            SetPicture(banner, defeat.banner);
            SetPicture(emotion, defeat.emotion);
            Storage::Run().playerInfo.lostBattle = true;
            break;
        case Result::Draw:
            SetFill(trophies, wins / FullTrophies);
            SetFill(lives, hearts / MaxHearts);
            SetPicture(banner, draw.banner);
            SetPicture(emotion, draw.emotion);
            Storage::Run().playerInfo.lostBattle = false;
            break;
    }
    // With the hearts gone the run has ended. Otherwise its save stays the battle's start until the
    // next shop turn begins: played again, the battle ends as it did.
    if (Storage::Run().playerInfo.heartsCount <= 0) Storage::SavedRun::Remove();
    HideHpText();
    co_await platform::WaitSeconds{1};

    std::string_view eventName = "Draw";
    switch (matchResult) {
        case Result::Win:
            // The middle of the cell just won: at 3 wins, 3 * 120 - 60 = 300, halfway along the
            // third cell, which spans 240 to 360.
            Burst(trophiesParticle, Storage::Run().playerInfo.winCount * TrophyCell - TrophyCell / 2);
            SetFill(trophies, Storage::Run().playerInfo.winCount / FullTrophies);
            eventName = "Win";
            break;
        case Result::Defeat:
            // The lost heart is already taken off, so the count is the zero-based index of the
            // cell that empties: with 2 left, 2 * 148 + 103 = 399, the third heart.
            Burst(livesParticle, Storage::Run().playerInfo.heartsCount * HeartCell + FirstHeart);
            SetFill(lives, Storage::Run().playerInfo.heartsCount / MaxHearts);
            eventName = "Defeat";
            break;
        case Result::Draw: break;
    }
    if (!watched)
        if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent(eventName);

    if (Storage::Run().playerInfo.heartsCount < MaxHearts) {
        co_await platform::WaitSeconds{0.5};
        ShowContinueBtn();
        // The extra heart is a way back from the end of the run, offered once a run: offered after
        // every defeat, it would let hearts never run out.
        if (watched) {
            if (lifeOnOffer) ShowAddLifeBtn();
        } else if (matchResult == Result::Defeat && Storage::Run().playerInfo.heartsCount <= 0 &&
                   !Storage::Run().playerInfo.extraLifeOffered) {
            // Set when the offer is made, not when it is taken, so a player who ignores it is not
            // offered another in the same run.
            Storage::Run().playerInfo.extraLifeOffered = true;
            ShowAddLifeBtn();
        }
    } else {
        ShowContinueBtn();
    }
}

void MatchEnd::ShowContinueBtn() {
    for (const auto& ref : {continueBtn, whatHappenedBtn, watchAgainBtn}) {
        auto* button = ref.Get();
        if (!button) continue;
        // Shrunk before it is activated, so it does not appear at full size ahead of the tween,
        // which overshoots to 1.05 and settles at 1.
        button->localScale = {0, 0, 0};
        button->SetActive(true);
        // Unscaled, so the button comes even while the time scale is 0.
        platform::Tween::Sequence()
            .Append(platform::Tween::Scale(button, 1.05f, Game::PlayerSettings::MotionSeconds(0.75f)))
            .Append(platform::Tween::Scale(button, 1.f, Game::PlayerSettings::MotionSeconds(0.25f)))
            .SetUnscaled();
    }
}

void MatchEnd::ShowAddLifeBtn() {
    auto* button = addLifeBtn.Get();
    if (!button) return;
    button->SetActive(true);
    if (auto* shine = button->GetComponent<ShiningAnimation>()) shine->StartAnimation();
}

// Labels are found by object name: one whose name lacks "ChangeHp" stays on screen.
void MatchEnd::HideHpText() {
    for (auto* label : gameObject().engine().FindObjectsOfType<platform::TextLabel>()) {
        if (label->gameObject().name.find("ChangeHp") == std::string::npos) continue;
        label->SetText({});
        label->enabled = false;
    }
}

void MatchEnd::EndBattleScene() {
    if (auto* interstitials = InterstitialsManager::instance()) interstitials->ShowInterstitial("end_battle");
    // Read at the press, so a player who took the extra heart goes on to the Menu scene. Without
    // hearts the battle scene stays loaded and the reward panel takes the pop-up's place.
    if (Storage::Run().playerInfo.heartsCount > 0) {
        gameObject().engine().LoadScene("Menu");
    } else {
        SetActive(general, false);
        SetActive(getRewardPanel, true);
    }
}

void MatchEnd::WatchAgain() {
    auto& engine = gameObject().engine();
    const Master* master = engine.FindObjectOfType<Master>();
    if (!master || !master->beginning) return;
    const auto* offer = addLifeBtn.Get();
    // Handed over before the load, because the next battle scene is the one that picks it up. The
    // add-life button being active stands for an offer not yet taken, since AddLife hides it.
    Master::WatchNext({*master->beginning, Storage::Run(), offer && offer->activeSelf()});
    engine.LoadScene("Battle");
}

// Only asks for the advert; the heart itself comes through AddLife. Without an advert manager the
// press does nothing.
void MatchEnd::WatchRewardedToGetLife() {
    if (auto* adverts = AdvertisementManager::instance()) adverts->ShowRewardedAdToGetLife();
}

void MatchEnd::AddLife() {
    Storage::Run().playerInfo.heartsCount += 1;
    // Comes after the increment, so that the run is kept with its new heart. ShowPopupRoutine
    // removed the save when it found no hearts left.
    Storage::SavedRun::Keep(Storage::Rest::Turn);
    SetActive(addLifeBtn, false);
    SetFill(lives, Storage::Run().playerInfo.heartsCount / MaxHearts);
}

}  // namespace Battle::UI
