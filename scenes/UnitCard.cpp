#include "scenes/UnitCard.h"

#include "battle/Appearance.h"
#include "game/PlayerSettings.h"
#include "game/UnitDetail.h"
#include "platform/Engine.h"
#include "platform/ui/ParticleEffect.h"
#include "scenes/Drawn.h"
#include "scenes/Palette.h"
#include "scenes/WorldBuilders.h"

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using namespace world;

namespace {

// [SECTION] Authored look. World units; the card is about 1.4 wide and 1.9 high.
const Color BadgeRim = Color::FromRgba(0x1c1410ff);
const Color HealthBadge = Color::FromRgba(0xd23c3cff);
const Color DamageBadge = Color::FromRgba(0xe8892aff);
const Color NumberColor = Color::FromRgba(0xfffaf0ff);
const Color BarBack = Color::FromRgba(0x1c1410c0);
const Color NumberBacking = Color::FromRgba(0x140c08b0);

constexpr float BadgeX = 0.38f;
constexpr float BadgeY = -0.1f;
constexpr float BadgeSize = 0.5f;
constexpr float TopRowY = 1.3f;
constexpr float BarWidth = 0.6f;
constexpr float BarHeight = 0.08f;

// Writes the tier the badge holds, once it is known; a summon's card shows no mark at all.
class TierMarkText : public platform::Presentation {
public:
    platform::Ref<Game::TierView> view;
    platform::Ref<platform::TextLabel> label;
    platform::Ref<platform::Sprite> back;

    void Update() override {
        const Game::TierView* badge = view.Get();
        platform::TextLabel* text = label.Get();
        if (!badge || !text || badge->Tier() == shown) return;
        shown = badge->Tier();
        const bool marked = shown > 0 && !Game::IsSummonTier(shown);
        text->text = marked ? Game::TierText(shown) : std::string();
        if (auto* backing = back.Get()) backing->enabled = marked;
    }

private:
    std::int32_t shown = -1;  // the tier written, once one is
};

// Floats the health change up a little while Appearance grows and shrinks it (real time, so a fast
// battle still leaves the number readable), and shows its dark backing only while the number shows.
class Drift : public platform::Presentation {
public:
    platform::Ref<platform::TextLabel> label;
    platform::Ref<platform::Sprite> backing;

    // Numbers that come faster than they fade (a fast battle) stand one above the other rather
    // than on top of each other.
    void Start() override {
        const GameObject* point = gameObject().Parent();
        if (!point) return;
        int showing = 0;
        for (const auto& child : point->Children())
            if (child.get() != &gameObject() && !child->IsDestroying() && child->GetComponent<Drift>()) ++showing;
        gameObject().localPosition.y += StackStep * static_cast<float>(showing % MaxStacked);
    }

    void Update() override {
        if (auto* back = backing.Get()) {
            const platform::TextLabel* number = label.Get();
            back->enabled = number && number->enabled && !number->text.empty();
        }
        if (travelled >= Reach || Game::PlayerSettings::ReduceMotion()) return;
        const float step = Speed * platform::Engine::Current().clock.UnscaledDeltaTime();
        travelled += step;
        gameObject().localPosition.y += step;
    }

private:
    static constexpr float Speed = 0.5f;
    static constexpr float Reach = 0.25f;
    static constexpr float StackStep = 0.5f;  // a number's height at its largest, and a little
    static constexpr int MaxStacked = 3;
    float travelled = 0;
};

// A round stat badge: dark rim, coloured disc, the number, and its small icon at the outer top.
platform::TextLabel* MakeStatBadge(const std::string& name, GameObject* parent, float side, Color color,
                                   const std::string& icon) {
    GameObject* badge = Make(name + "Badge", parent, {side * BadgeX, BadgeY});
    MakeShape("Rim", badge, "circle", {}, {BadgeSize + 0.06f, BadgeSize + 0.06f}, BadgeRim, 3);
    MakeShape("Disc", badge, "circle", {}, {BadgeSize, BadgeSize}, color, 4);
    MakeSprite("Icon", badge, icon, {side * 0.2f, 0.22f}, 0.24f, 6);
    platform::TextLabel* label = MakeLabel(name, badge, "0", {}, 24, {BadgeSize, BadgeSize});
    label->color = NumberColor;
    label->sortingOrder = 5;
    return label;
}

}  // namespace

namespace cards {

void UnitCardParts::AssignTo(Unit& unit) const {
    unit.spriteRenderer = picture;
    unit.animator = animator;
    unit.healthUI = health;
    unit.damageUI = damage;
    unit.lvlNumUI = levelNumber;
    unit.lvlBarUI = levelBar;
    unit.tierView = tierView;
    unit.boosterParticleController = booster;
    unit.skillPopUpPoint = skillPopUpPoint;
    unit.hpChangeTextPoint = hpChangeTextPoint;
    unit.hpChangeTextBlueprint = hpChangeText;
    unit.damageTextColor = damageTextColor;
    unit.healTextColor = healTextColor;
    unit.weak = weak;
}

UnitCardParts BuildUnitCard(GameObject* owner, const UnitCardStyle& style) {
    UnitCardParts parts;
    if (!Drawn()) {
        // The card only shows; its picture stays for the holder that hangs an outline on it.
        parts.picture = MakeSprite("Picture", Make("Card", owner), "");
        return parts;
    }
    parts.animator = owner->AddComponent<platform::Animator>();
    GameObject* parent = Make("Card", owner);
    parent->localScale = {style.scale, style.scale, 1};
    MakeShape("Shadow", parent, "circle", {0, 0.05f}, {style.pictureSize * 0.95f, 0.28f}, palette::Shade, -2);
    parts.picture = MakeSprite("Picture", parent, "", {0, 0.05f + style.pictureSize / 2}, style.pictureSize, 1);

    parts.damage = MakeStatBadge("Damage", parent, -1, DamageBadge, "⚔️");
    parts.health = MakeStatBadge("Health", parent, 1, HealthBadge, "❤️");

    // Top row: the tier mark at the left; at the right the level, written out, over its experience
    // bar. Offers show only the tier (the badge's dice view hides the level).
    GameObject* badgeObject = Make("Badge", parent, {-0.44f, TopRowY});
    parts.tierView = badgeObject->AddComponent<Game::TierView>();
    MakeTierMark(badgeObject, {}, parts.tierView);
    parts.expBar = Make("ExpBar", badgeObject, {0.44f, 0});
    parts.tierView->expBar = parts.expBar;
    platform::TextLabel* levelCaption = MakeLabel("LvlCaption", parts.expBar, "Lv", {0.2f, 0.07f}, 22, {0.36f, 0.34f});
    levelCaption->align = platform::TextAlign::Right;
    levelCaption->color = palette::TextColor;
    levelCaption->sortingOrder = 5;
    parts.levelNumber = MakeLabel("LvlNum", parts.expBar, "1", {0.56f, 0.07f}, 22, {0.36f, 0.34f});
    parts.levelNumber->align = platform::TextAlign::Left;
    parts.levelNumber->color = palette::Gold;
    parts.levelNumber->sortingOrder = 5;
    MakeShape("Back", parts.expBar, "roundrect", {BarWidth / 2, -0.17f}, {BarWidth + 0.04f, BarHeight + 0.04f}, BarBack, 3);
    // The bar's own object sits at the left end and is what the experience scales; its fill is a
    // child half a bar to the right, so the fill grows from the left end.
    GameObject* bar = Make("LvlBar", parts.expBar, {0, -0.17f});
    parts.levelBar = bar->AddComponent<platform::Sprite>();
    parts.levelBar->sortingOrder = 4;
    MakeShape("Fill", bar, "rect", {BarWidth / 2, 0}, {BarWidth, BarHeight}, palette::Gold, 4);

    GameObject* particle = Make("BoosterParticle", parent, {0.5f, 0.75f});
    auto* effect = particle->AddComponent<platform::ParticleEffect>();
    effect->looping = true;
    effect->burstCount = 4;
    effect->lifetime = 1.6f;
    effect->speed = 0.35f;
    parts.booster = particle->AddComponent<BoosterParticleController>();
    parts.weak = style.weakPicture;

    if (style.withName) {
        parts.name = MakeLabel("Name", parent, "", {0, -0.52f}, 22, {1.5f, 0.32f});
        parts.name->oneLine = true;
        parts.name->color = palette::TextColor;
        parts.name->sortingOrder = 5;
    }

    parts.skillPopUpPoint = Make("SkillPopUpPoint", parent, style.popUpAt);
    parts.hpChangeTextPoint = Make("HpChangeTextPoint", parent, style.hpChangeAt);
    parts.damageTextColor = DamageColor;
    parts.healTextColor = HealColor;
    const float fontSize = style.hpChangeFontSize;
    parts.hpChangeText = platform::Blueprint<platform::TextLabel>([fontSize](GameObject* at) {
        platform::TextLabel* label = MakeLabel("ChangeHp", at, "", {}, fontSize, {0.9f, 0.5f});
        label->sortingOrder = 21;
        label->gameObject().localScale = {0.8f, 0.8f, 1};
        label->gameObject().AddComponent<Appearance>();  // grows, shrinks and removes itself
        auto* drift = label->gameObject().AddComponent<Drift>();
        drift->label = label;
        drift->backing = MakeShape("Backing", &label->gameObject(), "circle", {}, {0.56f, 0.56f}, NumberBacking, 20);
        drift->backing->enabled = false;
        return label;
    });
    return parts;
}

platform::TextLabel* MakeTierMark(GameObject* parent, Vec3 at, Game::TierView* view) {
    if (!Drawn()) return nullptr;
    platform::TextLabel* label = MakeLabel("TierMark", parent, "", at, 22, {0.56f, 0.34f});
    label->color = palette::Gold;
    label->sortingOrder = 6;
    auto* text = label->gameObject().AddComponent<TierMarkText>();
    text->back = MakeShape("TierBack", &label->gameObject(), "roundrect", {}, {0.56f, 0.34f}, BarBack, 5);
    text->view = view;
    text->label = label;
    return label;
}

}  // namespace cards
