// The battle's overlay; see BattleOverlay.h.
#include "scenes/battle/BattleOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleButtons.h"
#include "game/GetRewardPanel.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "battle/PlayerBannerFiller.h"
#include "battle/TurnHint.h"
#include "game/PlayerSettings.h"
#include "game/RunMenu.h"
#include "game/SkillPopUp.h"
#include "scenes/Drawn.h"
#include "scenes/PanelBuilders.h"
#include "scenes/RunPanels.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/battle/BattleLayout.h"
#include "scenes/battle/MatchEndPanel.h"
#include "game/TutorialFinger.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;
using namespace panels;
using namespace palette;
using namespace battlescene;

namespace {

// [SECTION] The name banners, the skill pop-ups and the toggles.
Battle::UI::PlayerBannerFiller::PlayerBanner MakeBanner(const std::string& name, GameObject* canvas, Vec3 at,
                                                        const std::string& avatar, Color avatarColor) {
    if (!Drawn()) return {};
    GameObject* banner = MakeFramed(name, canvas, at, {330, 84}, Card, 3);
    MakeShapeImage("AvatarBack", banner, "circle", {-122, 0}, {68, 68}, avatarColor);
    MakeImage("Avatar", banner, avatar, {-122, 0}, {52, 52});
    platform::TextLabel* nickname =
        MakeText("Nickname", banner, "", {32, 16}, 28, {220, 38}, TextColor, platform::TextAlign::Left);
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
    MakeShapeImage("Tip", pointer, "triangle", {0, -6}, {26, 16}, FrameRim)->gameObject().localEulerAngles = {0, 0, 180};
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
    popUp->description = MakeText("Description", panel, "", {36, -16}, 22, {250, 40}, TextColor, platform::TextAlign::Left);
    object->SetActive(false);
    return popUp;
}

platform::Toggle* MakeBattleToggle(const std::string& name, GameObject* parent, const std::string& icon,
                                   const std::string& caption, Vec3 at) {
    const Vec2 size{MinControlSide + 8, MinControlSide};
    constexpr float RimWidth = 3;
    GameObject* object = Make(name, parent, at);
    if (Drawn()) {
        MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 2 * RimWidth, size.y + 2 * RimWidth}, FrameRim);
        MakeShapeImage("Face", object, "roundrect", {}, size, ToggleColor);
    }
    auto* toggle = object->AddComponent<platform::Toggle>();
    toggle->size = {size.x + 2 * RimWidth, size.y + 2 * RimWidth};  // all that is drawn
    if (Drawn()) {
        MakeImage("Icon", object, icon, {0, 14}, {44, 44});
        MakeText("Caption", object, caption, {0, -26}, 22, {size.x, 30}, TextColor);
    }
    return toggle;
}

// Grows and shrinks a hint gently, in real time, so it draws the eye without hurrying.
class TutorialPulse : public platform::Component {
public:
    void Update() override {
        if (Game::PlayerSettings::ReduceMotion()) return;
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

// Says, above the controls, that the battle on screen is one watched again.
GameObject* MakeWatchingNotice(GameObject* controls) {
    if (!Drawn()) return nullptr;
    GameObject* notice = Make("WatchingNotice", controls, {0, 86});
    MakeShapeImage("Pill", notice, "roundrect", {}, {420, 46}, Dim);
    MakeText("Caption", notice, "🔁 Watching the battle again", {}, 24, {400, 40}, TextColor);
    notice->SetActive(false);
    return notice;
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
    pause->dimmedWhenOff = false;  // a running battle is its usual state: it never looks unpressable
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
    finger->AddComponent<TutorialFinger>()->wiggles = Drawn();

    // Over the middle of the battle, where the player looks.
    auto* turnHint = Make("TurnHint", canvas)->AddComponent<TurnHint>();
    turnHint->master = &master;
    turnHint->hint = MakeTapHint(&turnHint->gameObject(), size);
    turnHint->finger = fingerLook;

    GameObject* paused = MakePausedNotice(canvas, size);
    buttons->pausedNotice = paused;
    buttons->watchingNotice = MakeWatchingNotice(controls);

    Battle::UI::MatchEnd* matchEnd = BuildMatchEnd(canvas, size);
    // The menu's button sits between the banners; once the result is in, the way on is the pop-up.
    RunMenu* menu = BuildRunMenu(size, {size.x / 2, size.y - 50}, MenuOrder,
                                 matchEnd->getRewardPanel->GetComponent<GetRewardPanel>());
    matchEnd->toHide = {controls, paused, &turnHint->gameObject(), menu->button};
    master.matchEnd = matchEnd;
}
