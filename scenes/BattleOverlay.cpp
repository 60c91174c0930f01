// The battle's overlay; see BattleOverlay.h.
#include "scenes/BattleOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleButtons.h"
#include "battle/GetRewardPanel.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "battle/PlayerBannerFiller.h"
#include "battle/TurnHint.h"
#include "game/SkillPopUp.h"
#include "game/ShiningAnimation.h"
#include "platform/ui/ParticleEffect.h"
#include "scenes/ScreenBuilders.h"
#include "game/TutorialFinger.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;

namespace {

// [SECTION] Authored numbers. The bars' cells: ten trophies 120 wide from the left end; hearts 148
// wide, the first centred at 103. The bars are drawn smaller than that by their scale.
constexpr int OverlayOrder = 10;
constexpr float TrophyCell = 120;
constexpr int TrophyCells = 10;
constexpr float HeartStep = 148;
constexpr float FirstHeart = 103;
constexpr int Hearts = 5;
constexpr float TrophyBarScale = 0.62f;
constexpr float HeartBarScale = 0.8f;
constexpr float BarHeight = 96;
constexpr float ShakeMargin = 40;
constexpr float BannerDepth = 102;  // the name banners reach this far down from the top  // screen-wide bands reach past the edges by this much

const Color Rim = Color::FromRgba(0xc9a15aff);
const Color Card = Color::FromRgba(0x2a1d18f2);
const Color CardInner = Color::FromRgba(0x3a2a22ff);
const Color Dim = Color::FromRgba(0x0c0808b0);
const Color Gold = Color::FromRgba(0xf2c94cff);
const Color Cream = Color::FromRgba(0xf4ecd8ff);
const Color Muted = Color::FromRgba(0xcbb89aff);
const Color ToggleColor = Color::FromRgba(0x6b4226ff);
const Color ContinueColor = Color::FromRgba(0x3f8a4aff);
const Color LifeColor = Color::FromRgba(0xb8343cff);
const Color CoinColor = Color::FromRgba(0xc78a1eff);
const Color TrophyTrack = Color::FromRgba(0x1a120eff);
const Color TrophyFill = Color::FromRgba(0xe0a526ff);
const Color HeartFill = Color::FromRgba(0xd2384aff);
const Color VictoryRibbon = Color::FromRgba(0x3f8a4aff);
const Color DefeatRibbon = Color::FromRgba(0x9a2e34ff);
const Color DrawRibbon = Color::FromRgba(0x5b5f74ff);

// [SECTION] Small builders.
platform::Image* MakeShapeImage(const std::string& name, GameObject* parent, const std::string& picture, Vec3 at, Vec2 size,
                                Color color) {
    platform::Image* image = MakeImage(name, parent, picture, at, size);
    image->color = color;
    return image;
}

// A rounded panel with a golden rim; `face` receives the panel's own image.
GameObject* MakeFramed(const std::string& name, GameObject* parent, Vec3 at, Vec2 size, Color fill, float rim = 4,
                       platform::Image** face = nullptr) {
    GameObject* object = Make(name, parent, at);
    MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 2 * rim, size.y + 2 * rim}, Rim);
    platform::Image* image = MakeShapeImage("Fill", object, "roundrect", {}, size, fill);
    if (face) *face = image;
    return object;
}

platform::TextLabel* MakeText(const std::string& name, GameObject* parent, const std::string& text, Vec3 at, float fontSize,
                              Vec2 size, Color color = Cream, platform::TextAlign align = platform::TextAlign::Center) {
    platform::TextLabel* label = MakeLabel(name, parent, text, at, fontSize, size);
    label->color = color;
    label->align = align;
    return label;
}

// A rounded button with a rim; its press area is the whole face.
platform::Button* MakeFramedButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at,
                                   Vec2 size, Color color) {
    GameObject* object = Make(name, parent, at);
    // Rim and face are children, so the face lies over the rim.
    MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 8, size.y + 8}, Rim);
    MakeShapeImage("Face", object, "roundrect", {}, size, color);
    auto* button = object->AddComponent<platform::Button>();
    button->size = size;
    MakeText("Caption", object, caption, {}, 28, size);
    return button;
}

// [SECTION] The name banners, the skill pop-ups and the toggles.
Battle::UI::PlayerBannerFiller::PlayerBanner MakeBanner(const std::string& name, GameObject* canvas, Vec3 at,
                                                        const std::string& avatar, Color avatarColor) {
    GameObject* banner = MakeFramed(name, canvas, at, {330, 84}, Card, 3);
    MakeShapeImage("AvatarBack", banner, "circle", {-122, 0}, {68, 68}, avatarColor);
    MakeImage("Avatar", banner, avatar, {-122, 0}, {52, 52});
    platform::TextLabel* nickname =
        MakeText("Nickname", banner, "", {32, 16}, 28, {220, 38}, Cream, platform::TextAlign::Left);
    MakeImage("Trophy", banner, "🏆", {-64, -19}, {26, 26});
    platform::TextLabel* wins = MakeText("WinCount", banner, "0", {50, -19}, 24, {196, 32}, Gold, platform::TextAlign::Left);
    return {nickname, wins};
}

// Keeps a pop-up's panel on the screen and under the name banners: the panel leans to its side of
// the point it is placed at and slides back in at the edges, while the pointer stays on the point.
class StayOnScreen : public platform::Component {
public:
    Ref<GameObject> panel;
    float lean = 0;        // preferred x of the panel's centre from the point
    float rise = 0;        // preferred y of the panel's centre above the point
    Vec2 half;             // of the panel, rim included
    float screenWidth = 0;
    float ceiling = 0;     // the panel's top stays below this

    void Update() override {
        GameObject* target = panel.Get();
        if (!target) return;
        const Vec3 at = gameObject().Position();
        constexpr float Margin = 8;
        target->localPosition.x = std::clamp(lean, Margin + half.x - at.x, screenWidth - Margin - half.x - at.x);
        target->localPosition.y = std::min(rise, ceiling - half.y - at.y);
    }
};

SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas, float lean, Vec2 screenSize) {
    const Vec2 size{340, 96};
    constexpr float Rise = 54;
    GameObject* object = Make(name, canvas);
    auto* popUp = object->AddComponent<SkillPopUp>();
    // The pop-up is placed at the unit's pop-up point: the panel sits just above it. The lines to
    // the targets lie under the panel.
    popUp->targetLine = platform::Blueprint<platform::Image>([](GameObject* parent) {
        platform::Image* line = MakeShapeImage("TargetLine", parent, "rect", {}, {1, 4}, Color::FromRgba(0xffd86ae0));
        line->sortingOrder = -2;
        return line;
    });
    GameObject* pointer = Make("Pointer", object);
    MakeShapeImage("Tip", pointer, "triangle", {0, -6}, {26, 16}, Rim)->gameObject().localEulerAngles = {0, 0, 180};
    popUp->pointer = pointer;
    GameObject* panel = MakeFramed("Panel", object, {lean, Rise}, size, Card, 3);
    auto* stay = object->AddComponent<StayOnScreen>();
    stay->panel = panel;
    stay->lean = lean;
    stay->rise = Rise;
    stay->half = {size.x / 2 + 3, size.y / 2 + 3};
    stay->screenWidth = screenSize.x;
    stay->ceiling = screenSize.y - BannerDepth;
    MakeShapeImage("PictureBack", panel, "circle", {-128, 0}, {66, 66}, CardInner);
    popUp->unitImage = MakeImage("Picture", panel, "", {-128, 0}, {54, 54});
    popUp->unitName = MakeText("Name", panel, "", {36, 22}, 24, {250, 32}, Gold, platform::TextAlign::Left);
    popUp->description = MakeText("Description", panel, "", {36, -16}, 22, {250, 40}, Cream, platform::TextAlign::Left);
    object->SetActive(false);
    return popUp;
}

platform::Toggle* MakeBattleToggle(const std::string& name, GameObject* parent, const std::string& icon,
                                   const std::string& caption, Vec3 at) {
    const Vec2 size{92, 84};
    GameObject* object = Make(name, parent, at);
    MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 6, size.y + 6}, Rim);
    MakeShapeImage("Face", object, "roundrect", {}, size, ToggleColor);
    auto* toggle = object->AddComponent<platform::Toggle>();
    toggle->size = size;
    MakeImage("Icon", object, icon, {0, 10}, {40, 40});
    MakeText("Caption", object, caption, {0, -25}, 22, {size.x, 28}, Cream);
    return toggle;
}

// Grows and shrinks a hint gently, in real time, so it draws the eye without hurrying.
class TutorialPulse : public platform::Component {
public:
    void Update() override {
        phase += gameObject().engine().clock.UnscaledDeltaTime();
        const float scale = 1 + 0.04f * std::sin(phase * 4);
        gameObject().localScale = {scale, scale, 1};
    }

private:
    float phase = 0;
};

// [SECTION] The match end.
// Names the result on the ribbon from the banner picture the pop-up chose.
class ResultTitle : public platform::Component {
public:
    Ref<platform::Image> banner;
    Ref<platform::TextLabel> title;
    Ref<platform::Image> ribbon;

    void Update() override {
        const platform::Image* picture = banner.Get();
        if (!picture || picture->picture == shown) return;
        shown = picture->picture;
        const bool won = shown == Victory, lost = shown == Defeat;
        if (auto* label = title.Get()) label->SetText(won ? "Victory!" : lost ? "Defeat" : "Draw");
        if (auto* back = ribbon.Get()) back->color = won ? VictoryRibbon : lost ? DefeatRibbon : DrawRibbon;
    }

    static inline const std::string Victory = "🏆";
    static inline const std::string Defeat = "💔";
    static inline const std::string Draw = "🤝";

private:
    std::string shown;
};

platform::Button* MakeShiningButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at,
                                    Color color) {
    const Vec2 size{290, 84};
    platform::Button* button = MakeFramedButton(name, parent, caption, at, size, color);
    auto* shine = button->gameObject().AddComponent<ShiningAnimation>();
    const float reach = size.x / 2 - 20;
    shine->shiningMinPosX = -reach;
    shine->shiningMaxPosX = reach;
    GameObject* stripe = Make("Shining", &button->gameObject(), {-reach, 0});
    MakeShapeImage("Stripe", stripe, "rect", {}, {18, size.y - 8}, Color::FromRgba(0xffffff60))->gameObject().localEulerAngles = {
        0, 0, -12};
    stripe->SetActive(false);
    shine->shining = stripe;
    return button;
}

// A bar laid out from its left end in cell units, so a cell's burst sits at a local x measured from
// there. Every cell shows its icon; the fill behind them grows from the left.
GameObject* MakeBar(const std::string& name, GameObject* parent, Vec3 at, float scale, float fillFrom, float cell, int cells,
                    const std::string& icon, Color fillColor, platform::Image*& fill, platform::ParticleEffect*& burst) {
    const float width = cell * static_cast<float>(cells);
    GameObject* bar = Make(name, parent, at);
    bar->localScale = {scale, scale, 1};
    bar->localPosition.x -= scale * (fillFrom + width / 2);  // centred on `at`
    MakeShapeImage("Track", bar, "roundrect", {fillFrom + width / 2, 0}, {width + 16, BarHeight + 16}, TrophyTrack);
    fill = MakeShapeImage("Fill", bar, "roundrect", {fillFrom + width / 2, 0}, {width, BarHeight}, fillColor);
    fill->fill = platform::Image::Fill::Horizontal;
    for (int i = 0; i < cells; ++i) {
        const float x = fillFrom + cell * (static_cast<float>(i) + 0.5f);
        if (i > 0)
            MakeShapeImage("Divider", bar, "rect", {x - cell / 2, 0}, {3, BarHeight}, Color::FromRgba(0x00000050));
        MakeImage("Icon", bar, icon, {x, 0}, {BarHeight * 0.62f, BarHeight * 0.62f});
    }
    GameObject* particle = Make("Burst", bar);
    burst = particle->AddComponent<platform::ParticleEffect>();
    burst->sheetPicture = "✨";
    burst->burstCount = 18;
    burst->speed = 2.6f;
    burst->lifetime = 0.9f;
    particle->SetActive(false);
    return bar;
}

Battle::UI::MatchEnd* BuildMatchEnd(GameObject* canvas, Vec2 size) {
    GameObject* holder = Make("MatchEnd", canvas);
    auto* matchEnd = holder->AddComponent<Battle::UI::MatchEnd>();
    const Ref<Battle::UI::MatchEnd> matchEndRef = matchEnd;

    GameObject* general = MakePanel("General", holder, {size.x / 2, size.y / 2}, size);
    general->GetComponent<platform::Image>()->color = Dim;
    matchEnd->general = general;
    GameObject* card = MakeFramed("Card", general, {0, -20}, {860, 560}, Card, 5);

    // The ribbon names the result; its colour and text follow the banner picture.
    platform::Image* ribbon = nullptr;
    MakeFramed("Ribbon", general, {0, 262}, {520, 84}, VictoryRibbon, 4, &ribbon);
    matchEnd->banner = MakeImage("Banner", general, "", {-205, 262}, {60, 60});
    platform::TextLabel* title = MakeText("Title", general, "", {20, 262}, 46, {360, 70});
    auto* naming = general->AddComponent<ResultTitle>();
    naming->banner = matchEnd->banner;
    naming->title = title;
    naming->ribbon = ribbon;
    matchEnd->emotion = MakeImage("Emotion", card, "", {0, 170}, {120, 120});
    matchEnd->victory = {ResultTitle::Victory, "😄"};
    matchEnd->defeat = {ResultTitle::Defeat, "😢"};
    matchEnd->draw = {ResultTitle::Draw, "😐"};

    MakeText("TrophiesCaption", card, "Wins", {0, 84}, 22, {300, 30}, Muted);
    MakeText("LivesCaption", card, "Hearts", {0, -44}, 22, {300, 30}, Muted);
    platform::Image *trophies = nullptr, *lives = nullptr;
    platform::ParticleEffect *trophiesBurst = nullptr, *livesBurst = nullptr;
    MakeBar("Trophies", card, {0, 30}, TrophyBarScale, 0, TrophyCell, TrophyCells, "🏆", TrophyFill, trophies, trophiesBurst);
    MakeBar("Lives", card, {0, -102}, HeartBarScale, FirstHeart - HeartStep / 2, HeartStep, Hearts, "❤️", HeartFill, lives,
            livesBurst);
    matchEnd->trophies = trophies;
    matchEnd->lives = lives;
    matchEnd->trophiesParticle = trophiesBurst;
    matchEnd->livesParticle = livesBurst;

    platform::Button* addLife = MakeShiningButton("AddLifeButton", card, "❤️ +1 Life", {-180, -218}, LifeColor);
    addLife->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->WatchRewardedToGetLife();
    });
    addLife->gameObject().SetActive(false);
    matchEnd->addLifeBtn = &addLife->gameObject();
    platform::Button* continueButton = MakeFramedButton("ContinueButton", card, "▶️ Continue", {180, -218}, {290, 84}, ContinueColor);
    continueButton->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->EndBattleScene();
    });
    continueButton->gameObject().SetActive(false);
    matchEnd->continueBtn = &continueButton->gameObject();
    general->SetActive(false);

    GameObject* rewardObject = MakePanel("GetRewardPanel", holder, {size.x / 2, size.y / 2}, size);
    rewardObject->GetComponent<platform::Image>()->color = Dim;
    auto* reward = rewardObject->AddComponent<GetRewardPanel>();
    GameObject* rewardCard = MakeFramed("Card", rewardObject, {0, 0}, {640, 480}, Card, 5);
    MakeFramed("Ribbon", rewardObject, {0, 232}, {460, 80}, CoinColor, 4);
    MakeText("Title", rewardObject, "Run over!", {0, 232}, 44, {440, 64});
    MakeText("Caption", rewardCard, "Your reward", {0, 140}, 22, {400, 30}, Muted);
    MakeShapeImage("CoinGlow", rewardCard, "glow", {-110, 70}, {150, 150}, Color::FromRgba(0xffd05080));
    MakeImage("Coin", rewardCard, "🪙", {-110, 70}, {84, 84});
    platform::TextLabel* amount = MakeText("RewardAmount", rewardCard, "0", {50, 70}, 56, {240, 84}, Gold, platform::TextAlign::Left);
    amount->rich = true;
    reward->rewardAmountText = amount;
    platform::Button* getCoins = MakeShiningButton("GetCoinsButton", rewardCard, "🪙 Get coins", {0, -60}, CoinColor);
    getCoins->gameObject().SetActive(false);
    reward->getCoinsBtn = &getCoins->gameObject();
    const Ref<GetRewardPanel> rewardRef = reward;
    platform::Button* rewardContinue =
        MakeFramedButton("ContinueButton", rewardCard, "🏠 Continue", {0, -165}, {290, 84}, ContinueColor);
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
    banners->player = MakeBanner("PlayerBanner", canvas, {190, size.y - 52}, "🧙", Color::FromRgba(0x3d6fb8ff));
    banners->enemy = MakeBanner("EnemyBanner", canvas, {size.x - 190, size.y - 52}, "👺", Color::FromRgba(0xa8383cff));

    // Each side's pop-up leans outwards, so the two front units' pop-ups sit side by side.
    master.playerSkillPopUp = MakePopUp("PlayerSkillPopUp", canvas, -110, size);
    master.enemySkillPopUp = MakePopUp("EnemySkillPopUp", canvas, 110, size);

    // The toggles start off; BattleButtons restores stored ones through their notifications.
    GameObject* controls = Make("BattleButtons", canvas, {size.x / 2, 62});
    auto* buttons = controls->AddComponent<BattleButtons>();
    platform::Toggle* pause = MakeBattleToggle("PauseToggle", controls, "⏸️", "Pause", {-116, 0});
    platform::Toggle* speed = MakeBattleToggle("SpeedToggle", controls, "⏩", "Fast", {0, 0});
    platform::Toggle* autoplay = MakeBattleToggle("AutoplayToggle", controls, "🔁", "Auto", {116, 0});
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

    // The hint: a finger over the auto-play toggle with a line of text beside it.
    GameObject* finger = Make("TutorialFinger", controls, {116, 100});
    MakeImage("Finger", finger, "👇", {}, {56, 56});
    MakeText("Hint", finger, "Tap to play turns by themselves", {186, 4}, 22, {320, 32}, Gold, platform::TextAlign::Left);
    finger->AddComponent<TutorialFinger>();

    // Over the middle of the battle, where the player looks.
    auto* turnHint = Make("TurnHint", canvas)->AddComponent<TurnHint>();
    turnHint->master = &master;
    GameObject* tapHint = MakeFramed("TapHint", &turnHint->gameObject(), {size.x / 2, 232}, {430, 64}, Card, 3);
    MakeImage("Hand", tapHint, "👆", {-170, 0}, {46, 46});
    MakeText("Text", tapHint, "Tap for the next turn", {28, 0}, 30, {360, 50}, Gold);
    tapHint->AddComponent<TutorialPulse>();
    tapHint->SetActive(false);
    turnHint->hint = tapHint;

    GameObject* paused = Make("PausedNotice", canvas, {size.x / 2, size.y - 190});
    MakeShapeImage("Band", paused, "rect", {}, {size.x + 2 * ShakeMargin, 120}, Dim);
    MakeText("Title", paused, "⏸️ Paused", {0, 14}, 48, {600, 64});
    MakeText("Caption", paused, "Press Pause again to go on", {0, -34}, 24, {600, 34}, Muted);
    paused->SetActive(false);
    buttons->pausedNotice = paused;

    Battle::UI::MatchEnd* matchEnd = BuildMatchEnd(canvas, size);
    matchEnd->toHide = {controls, paused, &turnHint->gameObject()};
    master.matchEnd = matchEnd;
}
