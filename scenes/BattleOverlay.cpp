// The battle's overlay; see BattleOverlay.h. Structure and numbers only; the look comes later.
#include "scenes/BattleOverlay.h"

#include <string>

#include "battle/BattleButtons.h"
#include "battle/GetRewardPanel.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "battle/PlayerBannerFiller.h"
#include "battle/SkillPopUp.h"
#include "frontend/ShiningAnimation.h"
#include "platform/ui/ParticleEffect.h"
#include "scenes/ScreenBuilders.h"
#include "shop/TutorialFinger.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;

namespace {

// [SECTION] Authored numbers. The bars' cells: ten trophies 120 wide, hearts 148 apart from 103.
constexpr int OverlayOrder = 10;
constexpr float TrophyCell = 120;
constexpr int TrophyCells = 10;
constexpr float HeartStep = 148;
constexpr float FirstHeart = 103;
constexpr int Hearts = 5;
constexpr float ShineReach = 260;

SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas) {
    GameObject* object = Make(name, canvas);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = {340, 140};
    panel->color = PanelColor;
    auto* popUp = object->AddComponent<SkillPopUp>();
    popUp->unitImage = MakeImage("Picture", object, "", {-120, 25}, {60, 60});
    popUp->unitName = MakeLabel("Name", object, "", {40, 40}, 24, {240, 36});
    popUp->description = MakeLabel("Description", object, "", {0, -30}, 18, {320, 70});
    object->SetActive(false);
    return popUp;
}

Battle::UI::PlayerBannerFiller::PlayerBanner MakeBanner(const std::string& name, GameObject* canvas, Vec3 at) {
    GameObject* banner = Make(name, canvas, at);
    MakeImage("Back", banner, "rect", {}, {300, 70})->color = PanelColor;
    MakeLabel("Trophy", banner, "🏆", {60, -12}, 22, {40, 30});
    return {MakeLabel("Nickname", banner, "", {0, 14}, 26, {280, 34}), MakeLabel("WinCount", banner, "0", {100, -12}, 22, {60, 30})};
}

// A button with the shine stripe of ShiningAnimation.
platform::Button* MakeShiningButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at) {
    platform::Button* button = MakeButton(name, parent, caption, at, {300, 72});
    auto* shine = button->gameObject().AddComponent<ShiningAnimation>();
    shine->shiningMinPosX = -ShineReach;
    shine->shiningMaxPosX = ShineReach;
    GameObject* stripe = Make("Shining", &button->gameObject(), {-ShineReach, 0});
    MakeImage("Stripe", stripe, "rect", {}, {24, 72})->color = platform::Color::FromRgba(0xffffff80);
    stripe->SetActive(false);
    shine->shining = stripe;
    return button;
}

// A bar laid out from its left end, so a cell's burst sits at a local x measured from there.
GameObject* MakeBar(const std::string& name, GameObject* parent, Vec3 leftEnd, float width, const std::string& picture,
                    platform::Image*& fill, platform::ParticleEffect*& burst) {
    GameObject* bar = Make(name, parent, leftEnd);
    fill = MakeImage("Fill", bar, picture, {width / 2, 0}, {width, 90});
    fill->fill = platform::Image::Fill::Horizontal;
    GameObject* particle = Make("Burst", bar);
    burst = particle->AddComponent<platform::ParticleEffect>();
    burst->sheetPicture = "✨";
    particle->SetActive(false);
    return bar;
}

Battle::UI::MatchEnd* BuildMatchEnd(GameObject* canvas, Vec2 size) {
    GameObject* holder = Make("MatchEnd", canvas);
    auto* matchEnd = holder->AddComponent<Battle::UI::MatchEnd>();
    const Ref<Battle::UI::MatchEnd> matchEndRef = matchEnd;

    GameObject* general = MakePanel("General", holder, {size.x / 2, size.y / 2}, size);
    matchEnd->general = general;
    matchEnd->banner = MakeImage("Banner", general, "", {0, 250}, {520, 110});
    matchEnd->emotion = MakeImage("Emotion", general, "", {0, 120}, {130, 130});
    matchEnd->victory = {"🏆 Victory", "😄"};
    matchEnd->defeat = {"💔 Defeat", "😢"};
    matchEnd->draw = {"🤝 Draw", "😐"};

    platform::Image *trophies = nullptr, *lives = nullptr;
    platform::ParticleEffect *trophiesBurst = nullptr, *livesBurst = nullptr;
    MakeBar("Trophies", general, {-TrophyCell * TrophyCells / 2, 0}, TrophyCell * TrophyCells, "🏆", trophies, trophiesBurst);
    MakeBar("Lives", general, {-(FirstHeart + HeartStep * Hearts) / 2, -110}, FirstHeart + HeartStep * Hearts, "❤️", lives,
            livesBurst);
    matchEnd->trophies = trophies;
    matchEnd->lives = lives;
    matchEnd->trophiesParticle = trophiesBurst;
    matchEnd->livesParticle = livesBurst;

    platform::Button* addLife = MakeShiningButton("AddLifeButton", general, "❤️ +1 Life", {-180, -240});
    addLife->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->WatchRewardedToGetLife();
    });
    addLife->gameObject().SetActive(false);
    matchEnd->addLifeBtn = &addLife->gameObject();
    platform::Button* continueButton = MakeButton("ContinueButton", general, "▶️ Continue", {180, -240}, {300, 72});
    continueButton->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->EndBattleScene();
    });
    continueButton->gameObject().SetActive(false);
    matchEnd->continueBtn = &continueButton->gameObject();
    general->SetActive(false);

    GameObject* rewardObject = MakePanel("GetRewardPanel", holder, {size.x / 2, size.y / 2}, size);
    auto* reward = rewardObject->AddComponent<GetRewardPanel>();
    MakeLabel("Title", rewardObject, "Run over!", {0, 220}, 44, {600, 60});
    MakeLabel("Coin", rewardObject, "🪙", {-110, 80}, 48, {80, 80});
    platform::TextLabel* amount = MakeLabel("RewardAmount", rewardObject, "0", {30, 80}, 48, {220, 80});
    amount->rich = true;
    reward->rewardAmountText = amount;
    platform::Button* getCoins = MakeShiningButton("GetCoinsButton", rewardObject, "🪙 Get coins", {0, -60});
    getCoins->gameObject().SetActive(false);
    reward->getCoinsBtn = &getCoins->gameObject();
    const Ref<GetRewardPanel> rewardRef = reward;
    platform::Button* rewardContinue = MakeButton("ContinueButton", rewardObject, "🏠 Continue", {0, -170}, {300, 72});
    rewardContinue->AddListener([rewardRef] {
        if (rewardRef) rewardRef->OnClick_Continue();
    });
    rewardContinue->gameObject().SetActive(false);
    reward->continueBtn = &rewardContinue->gameObject();
    rewardObject->SetActive(false);
    matchEnd->getRewardPanel = rewardObject;
    return matchEnd;
}

}  // namespace

void BuildBattleOverlay(Engine& engine, Master& master) {
    const Vec2 size = engine.screenSize;
    GameObject* canvas = MakeCanvas("BattleOverlay", OverlayOrder);

    // Banners first: on the first frame they fill in from the run counters.
    auto* banners = Make("PlayerBannerFiller", canvas)->AddComponent<Battle::UI::PlayerBannerFiller>();
    banners->player = MakeBanner("PlayerBanner", canvas, {190, size.y - 50});
    banners->enemy = MakeBanner("EnemyBanner", canvas, {size.x - 190, size.y - 50});

    master.playerSkillPopUp = MakePopUp("PlayerSkillPopUp", canvas);
    master.enemySkillPopUp = MakePopUp("EnemySkillPopUp", canvas);

    // The toggles start off; BattleButtons restores stored ones through their notifications.
    GameObject* controls = Make("BattleButtons", canvas, {size.x / 2, 60});
    auto* buttons = controls->AddComponent<BattleButtons>();
    platform::Toggle* pause = MakeToggle("PauseToggle", controls, "⏸️", {-100, 0});
    platform::Toggle* speed = MakeToggle("SpeedToggle", controls, "⏩", {0, 0});
    platform::Toggle* autoplay = MakeToggle("AutoplayToggle", controls, "🔁", {100, 0});
    buttons->pause = pause;
    buttons->speed = speed;
    buttons->autoplay = autoplay;
    const Ref<BattleButtons> buttonsRef = buttons;
    const Ref<Master> masterRef = &master;
    pause->AddListener([buttonsRef](bool value) {
        if (buttonsRef) buttonsRef->TogglePause(value);
    });
    speed->AddListener([buttonsRef](bool value) {
        if (buttonsRef) buttonsRef->ToggleSpeed(value);
    });
    autoplay->AddListener([buttonsRef](bool value) {
        if (buttonsRef) buttonsRef->ToggleAutoplay(value);
    });
    autoplay->AddListener([masterRef](bool value) {
        if (masterRef) masterRef->SetAutoPlay(value);
    });

    GameObject* finger = Make("TutorialFinger", controls, {100, 90});
    MakeLabel("Finger", finger, "👇", {}, 48, {70, 70});
    finger->AddComponent<TutorialFinger>();

    Battle::UI::MatchEnd* matchEnd = BuildMatchEnd(canvas, size);
    matchEnd->toHide = {controls};
    master.matchEnd = matchEnd;
}
