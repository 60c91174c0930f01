#include "scenes/battle/MatchEndPanel.h"

#include <string>
#include <vector>

#include "game/GetRewardPanel.h"
#include "game/ShiningAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/TextLabel.h"
#include "scenes/Drawn.h"
#include "scenes/PanelBuilders.h"
#include "scenes/RunPanels.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/battle/BattleLayout.h"
#include "scenes/battle/WhatHappenedPanel.h"

namespace battlescene {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;
using namespace panels;
using namespace palette;

namespace {

// The three ways on under the card, side by side inside its 860 width.
constexpr float ContinueWidth = 230;
constexpr float WayWidth = 290;
constexpr float WayStep = ContinueWidth / 2 + 15 + WayWidth / 2;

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
    naming->subtitle = MakeText("Subtitle", card, "", {0, 200}, 28, {700, 40}, TextColor);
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

}  // namespace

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
                 TextColor, platform::TextAlign::Left);
    addLife->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->WatchRewardedToGetLife();
    });
    addLife->gameObject().SetActive(false);
    matchEnd->addLifeBtn = &addLife->gameObject();
    // The ways on: the battle in words, on, and the battle again.
    const auto way = [card](const char* name, const char* caption, float x, Color color) {
        const float width = x == 0 ? ContinueWidth : WayWidth;
        platform::Button* button = MakeFramedButton(name, card, caption, {x, -234}, {width, 84}, color);
        if (auto* text = button->gameObject().Find("Caption"))
            if (auto* label = text->GetComponent<platform::TextLabel>()) label->oneLine = true;
        button->gameObject().SetActive(false);
        return button;
    };
    platform::Button* continueButton = way("ContinueButton", "▶️ Continue", 0, ContinueColor);
    continueButton->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->EndBattleScene();
    });
    matchEnd->continueBtn = &continueButton->gameObject();
    Battle::UI::WhatHappened* story = BuildWhatHappened(holder, size);
    const Ref<Battle::UI::WhatHappened> storyRef = story;
    platform::Button* whatHappened = way("WhatHappenedButton", "📜 What happened", -WayStep, ToggleColor);
    whatHappened->AddListener([storyRef] {
        if (storyRef) storyRef->Open();
    });
    matchEnd->whatHappenedBtn = &whatHappened->gameObject();
    platform::Button* watchAgain = way("WatchAgainButton", "🔁 Watch again", WayStep, ToggleColor);
    watchAgain->AddListener([matchEndRef] {
        if (matchEndRef) matchEndRef->WatchAgain();
    });
    matchEnd->watchAgainBtn = &watchAgain->gameObject();
    general->SetActive(false);

    matchEnd->getRewardPanel = &BuildRunSummary(holder, size)->gameObject();
    return matchEnd;
}

}  // namespace battlescene
