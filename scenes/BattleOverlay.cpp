// The battle's overlay; see BattleOverlay.h.
#include "scenes/BattleOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleButtons.h"
#include "game/GetRewardPanel.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "battle/PlayerBannerFiller.h"
#include "battle/TurnHint.h"
#include "game/RunMenu.h"
#include "game/SkillPopUp.h"
#include "game/ShiningAnimation.h"
#include "platform/ui/ParticleEffect.h"
#include "scenes/Drawn.h"
#include "scenes/PanelBuilders.h"
#include "scenes/RunPanels.h"
#include "scenes/ScreenBuilders.h"
#include "game/TutorialFinger.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;
using namespace panels;

namespace {

// [SECTION] Authored numbers. The bars' cells: ten trophies 120 wide from the left end; hearts 148
// wide, the first centred at 103. The bars are drawn smaller than that by their scale.
constexpr int OverlayOrder = 10;
constexpr int MenuOrder = 20;  // the menu and its panels lie over the overlay
constexpr float TrophyCell = 120;
constexpr int TrophyCells = 10;
constexpr float HeartStep = 148;
constexpr float FirstHeart = 103;
constexpr int Hearts = 5;
constexpr float TrophyBarScale = 0.62f;
constexpr float HeartBarScale = 0.8f;
constexpr float BarHeight = 96;
constexpr float BannerDepth = 102;  // the name banners reach this far down from the top

// [SECTION] The name banners, the skill pop-ups and the toggles.
Battle::UI::PlayerBannerFiller::PlayerBanner MakeBanner(const std::string& name, GameObject* canvas, Vec3 at,
                                                        const std::string& avatar, Color avatarColor) {
    if (!Drawn()) return {};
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
class StayOnScreen : public platform::Presentation {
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
    if (!Drawn()) return nullptr;  // it only ever tells the eye what a cast did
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
    if (Drawn()) {
        MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 6, size.y + 6}, Rim);
        MakeShapeImage("Face", object, "roundrect", {}, size, ToggleColor);
    }
    auto* toggle = object->AddComponent<platform::Toggle>();
    toggle->size = size;
    if (Drawn()) {
        MakeImage("Icon", object, icon, {0, 10}, {40, 40});
        MakeText("Caption", object, caption, {0, -25}, 22, {size.x, 28}, Cream);
    }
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

GameObject* MakeFingerLook(GameObject* finger) {
    if (!Drawn()) return nullptr;
    GameObject* look = Make("Look", finger);
    MakeImage("Finger", look, "👇", {}, {56, 56});
    MakeText("Hint", look, "Tap to play turns by themselves", {262, 4}, 28, {460, 40}, Gold, platform::TextAlign::Left);
    // Hidden until the turn hint's first update says whether the tap hint goes first: the scene's
    // first frame is drawn before that, and showed the finger beside the tap hint for a frame.
    look->SetActive(false);
    return look;
}

GameObject* MakeTapHint(GameObject* parent, Vec2 screenSize) {
    if (!Drawn()) return nullptr;
    GameObject* tapHint = MakeFramed("TapHint", parent, {screenSize.x / 2, 232}, {430, 64}, Card, 3);
    MakeImage("Hand", tapHint, "👆", {-170, 0}, {46, 46});
    MakeText("Text", tapHint, "Tap for the next turn", {28, 0}, 30, {360, 50}, Gold);
    tapHint->AddComponent<TutorialPulse>();
    tapHint->SetActive(false);
    return tapHint;
}

GameObject* MakePausedNotice(GameObject* canvas, Vec2 screenSize) {
    if (!Drawn()) return nullptr;
    GameObject* paused = Make("PausedNotice", canvas, {screenSize.x / 2, screenSize.y - 190});
    MakeShapeImage("Band", paused, "rect", {}, {screenSize.x, 120}, Dim);
    MakeText("Title", paused, "⏸️ Paused", {0, 14}, 48, {600, 64});
    MakeText("Caption", paused, "Press Pause again to go on", {0, -34}, 24, {600, 34}, Muted);
    paused->SetActive(false);
    return paused;
}

// [SECTION] The match end.
// Names the result on the ribbon from the banner picture the pop-up chose.
class ResultTitle : public platform::Presentation {
public:
    Ref<platform::Image> banner;
    Ref<platform::TextLabel> title;
    Ref<platform::TextLabel> subtitle;
    Ref<platform::Image> ribbon;

    void Update() override {
        const platform::Image* picture = banner.Get();
        if (!picture || picture->picture == shown) return;
        shown = picture->picture;
        const bool won = shown == Victory, lost = shown == Defeat;
        if (auto* label = title.Get()) label->SetText(won ? "Victory!" : lost ? "Defeat" : "Draw");
        // A draw changes neither bar: say so, or it reads like a quiet defeat.
        if (auto* label = subtitle.Get())
            label->SetText(won ? "One more trophy" : lost ? "One heart lost" : "No heart lost, no trophy won");
        if (auto* back = ribbon.Get()) back->color = won ? VictoryRibbon : lost ? DefeatRibbon : DrawRibbon;
    }

    static inline const std::string Victory = "🏆";
    static inline const std::string Defeat = "💔";
    static inline const std::string Draw = "🤝";

private:
    std::string shown;
};

// Draws a bar's cells beyond its fill as empty: a heart lost or a trophy not yet won shows as a
// dark outline of its icon, never in full colour.
class EmptyCells : public platform::Presentation {
public:
    Ref<platform::Image> fill;
    std::vector<Ref<platform::Image>> icons;

    void Update() override {
        const platform::Image* bar = fill.Get();
        if (!bar || icons.empty()) return;
        const float cells = static_cast<float>(icons.size());
        for (std::size_t i = 0; i < icons.size(); ++i)
            if (auto* icon = icons[i].Get())
                icon->color = bar->FillAmount() * cells >= static_cast<float>(i) + 0.999f ? Color{} : EmptyIcon;
    }

    static inline const Color EmptyIcon = Color::FromRgba(0x40404070);
};

platform::Button* MakeShiningButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at,
                                    Color color) {
    const Vec2 size{290, 84};
    platform::Button* button = MakeFramedButton(name, parent, caption, at, size, color);
    auto* shine = button->gameObject().AddComponent<ShiningAnimation>();
    const float reach = size.x / 2 - 20;
    shine->shiningMinPosX = -reach;
    shine->shiningMaxPosX = reach;
    if (!Drawn()) return button;
    GameObject* stripe = Make("Shining", &button->gameObject(), {-reach, 0});
    MakeShapeImage("Stripe", stripe, "rect", {}, {18, size.y - 8}, Color::FromRgba(0xffffff60))->gameObject().localEulerAngles = {
        0, 0, -12};
    stripe->SetActive(false);
    shine->shining = stripe;
    return button;
}

// A bar laid out from its left end in cell units, so a cell's burst sits at a local x measured from
// there. The fill grows from the left behind the icons; the cells beyond it show empty.
GameObject* MakeBar(const std::string& name, GameObject* parent, Vec3 at, float scale, float fillFrom, float cell, int cells,
                    const std::string& icon, Color fillColor, platform::Image*& fill, platform::ParticleEffect*& burst) {
    const float width = cell * static_cast<float>(cells);
    GameObject* bar = Make(name, parent, at);
    bar->localScale = {scale, scale, 1};
    bar->localPosition.x -= scale * (fillFrom + width / 2);  // centred on `at`
    MakeShapeImage("Track", bar, "roundrect", {fillFrom + width / 2, 0}, {width + 16, BarHeight + 16}, TrophyTrack);
    fill = MakeShapeImage("Fill", bar, "roundrect", {fillFrom + width / 2, 0}, {width, BarHeight}, fillColor);
    fill->fill = platform::Image::Fill::Horizontal;
    auto* empty = bar->AddComponent<EmptyCells>();
    empty->fill = fill;
    for (int i = 0; i < cells; ++i) {
        const float x = fillFrom + cell * (static_cast<float>(i) + 0.5f);
        if (i > 0)
            MakeShapeImage("Divider", bar, "rect", {x - cell / 2, 0}, {3, BarHeight}, Color::FromRgba(0x00000050));
        empty->icons.emplace_back(MakeImage("Icon", bar, icon, {x, 0}, {BarHeight * 0.62f, BarHeight * 0.62f}));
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

// What the match end shows of the result: the ribbon with its title, the pictures and the bars.
void AddResultLooks(Battle::UI::MatchEnd* matchEnd, GameObject* general, GameObject* card) {
    if (!Drawn()) return;
    // The ribbon names the result; its colour, text and the line under it follow the banner picture.
    platform::Image* ribbon = nullptr;
    MakeFramed("Ribbon", general, {0, 262}, {560, 84}, VictoryRibbon, 4, &ribbon);
    matchEnd->banner = MakeImage("Banner", general, "", {-225, 262}, {60, 60});
    matchEnd->emotion = MakeImage("Emotion", general, "", {225, 262}, {64, 64});
    platform::TextLabel* title = MakeText("Title", general, "", {0, 262}, 46, {360, 70});
    auto* naming = general->AddComponent<ResultTitle>();
    naming->banner = matchEnd->banner;
    naming->title = title;
    naming->subtitle = MakeText("Subtitle", card, "", {0, 200}, 28, {700, 40}, Cream);
    naming->ribbon = ribbon;

    MakeText("TrophiesCaption", card, "Wins", {0, 150}, 22, {300, 30}, Muted);
    MakeText("LivesCaption", card, "Hearts", {0, 30}, 22, {300, 30}, Muted);
    platform::Image *trophies = nullptr, *lives = nullptr;
    platform::ParticleEffect *trophiesBurst = nullptr, *livesBurst = nullptr;
    MakeBar("Trophies", card, {0, 98}, TrophyBarScale, 0, TrophyCell, TrophyCells, "🏆", TrophyFill, trophies, trophiesBurst);
    MakeBar("Lives", card, {0, -24}, HeartBarScale, FirstHeart - HeartStep / 2, HeartStep, Hearts, "❤️", HeartFill, lives,
            livesBurst);
    matchEnd->trophies = trophies;
    matchEnd->lives = lives;
    matchEnd->trophiesParticle = trophiesBurst;
    matchEnd->livesParticle = livesBurst;
}

Battle::UI::MatchEnd* BuildMatchEnd(GameObject* canvas, Vec2 size) {
    GameObject* holder = Make("MatchEnd", canvas);
    auto* matchEnd = holder->AddComponent<Battle::UI::MatchEnd>();
    const Ref<Battle::UI::MatchEnd> matchEndRef = matchEnd;

    GameObject* general = MakePanel("General", holder, {size.x / 2, size.y / 2}, size);
    general->GetComponent<platform::Image>()->color = Dim;
    matchEnd->general = general;
    GameObject* card = MakeFramed("Card", general, {0, -20}, {860, 560}, Card, 5);
    AddResultLooks(matchEnd, general, card);
    matchEnd->victory = {ResultTitle::Victory, "😄"};
    matchEnd->defeat = {ResultTitle::Defeat, "😢"};
    matchEnd->draw = {ResultTitle::Draw, "😐"};

    // The extra heart, offered once a run at its end, says what it is beside it.
    platform::Button* addLife = MakeShiningButton("AddLifeButton", card, "❤️ +1 Life", {-170, -120}, LifeColor);
    if (Drawn())
        MakeText("Offer", &addLife->gameObject(), "One more heart to play on:\nfree, once a run", {360, 0}, 24, {380, 70},
                 Cream, platform::TextAlign::Left);
    addLife->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->WatchRewardedToGetLife();
    });
    addLife->gameObject().SetActive(false);
    matchEnd->addLifeBtn = &addLife->gameObject();
    platform::Button* continueButton = MakeFramedButton("ContinueButton", card, "▶️ Continue", {0, -234}, {290, 84}, ContinueColor);
    continueButton->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->EndBattleScene();
    });
    continueButton->gameObject().SetActive(false);
    matchEnd->continueBtn = &continueButton->gameObject();
    general->SetActive(false);

    matchEnd->getRewardPanel = &BuildRunSummary(holder, size)->gameObject();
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

    // The hint: a finger over the auto-play toggle with a line of text beside it. Its look is a
    // child, so that the turn hint can hold it back while the finger itself stays findable. The
    // finger keeps whether the hint has been used, so it is there without a screen too.
    GameObject* finger = Make("TutorialFinger", controls, {116, 100});
    GameObject* fingerLook = MakeFingerLook(finger);
    finger->AddComponent<TutorialFinger>();

    // Over the middle of the battle, where the player looks.
    auto* turnHint = Make("TurnHint", canvas)->AddComponent<TurnHint>();
    turnHint->master = &master;
    turnHint->hint = MakeTapHint(&turnHint->gameObject(), size);
    turnHint->finger = fingerLook;

    GameObject* paused = MakePausedNotice(canvas, size);
    buttons->pausedNotice = paused;

    Battle::UI::MatchEnd* matchEnd = BuildMatchEnd(canvas, size);
    // The menu's button sits between the banners; once the result is in, the way on is the pop-up.
    RunMenu* menu = BuildRunMenu(size, {size.x / 2, size.y - 50}, MenuOrder,
                                 matchEnd->getRewardPanel->GetComponent<GetRewardPanel>());
    matchEnd->toHide = {controls, paused, &turnHint->gameObject(), menu->button};
    master.matchEnd = matchEnd;
}
