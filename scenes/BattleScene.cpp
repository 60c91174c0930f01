// The battle scene "Battle": camera with its shake, the controller, the two lines and the battle unit
// blueprint, and the overlay. Structure and numbers only; the look comes later.
#include "scenes/BattleScene.h"

#include <string>
#include <vector>

#include "battle/Appearance.h"
#include "battle/Impact.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "frontend/BoosterParticleController.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "scenes/BattleOverlay.h"
#include "scenes/GameScenes.h"
#include "shop/TierView.h"

using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height.
constexpr float CameraSize = 5;

const std::vector<std::string> DiceIcons{"⚀", "⚁", "⚂", "⚃", "⚄", "⚅"};
const std::vector<std::string> LevelIcons{"1️⃣", "2️⃣", "3️⃣", "4️⃣", "5️⃣", "6️⃣"};

const platform::Color DamageColor = platform::Color::FromRgba(0xe04040ff);
const platform::Color HealColor = platform::Color::FromRgba(0x40c040ff);

// [SECTION] Small builders.
GameObject* Make(const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject* object = Engine::Current().CreateObject(name, parent);
    object->localPosition = at;
    return object;
}

platform::Sprite* MakeSprite(const std::string& name, GameObject* parent, const std::string& picture, Vec3 at = {},
                             float size = 1, int order = 0) {
    auto* sprite = Make(name, parent, at)->AddComponent<platform::Sprite>();
    sprite->picture = picture;
    sprite->size = {size, size};
    sprite->sortingOrder = order;
    return sprite;
}

platform::TextLabel* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, Vec3 at = {},
                               float fontSize = 18, Vec2 size = {0.4f, 0.3f}) {
    auto* label = Make(name, parent, at)->AddComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->size = size;
    return label;
}

Line* MakeLine(const std::string& name, float side) {
    GameObject* object = Make(name, nullptr, {side * BattleSceneParts::LineX, BattleSceneParts::LineY});
    auto* line = object->AddComponent<Line>();
    line->duration = BattleSceneParts::LineDuration;
    // The player's line queues to the left and fights to the right; the enemy's mirrors it.
    line->offset = {side * BattleSceneParts::QueueStep, 0};
    line->fightPoint = Make("FightPoint", object, {-side * BattleSceneParts::FightPointX, 0});
    line->battleUnitBlueprint = BattleSceneParts::BattleUnitBlueprint();
    return line;
}

}  // namespace

namespace BattleSceneParts {

platform::Blueprint<Missile> MissileBlueprint(const std::string& name, const std::string& picture) {
    return platform::Blueprint<Missile>([name, picture](GameObject* parent) {
        GameObject* object = Make(name, parent);
        MakeSprite("Picture", object, picture, {}, 0.5f, 5);
        auto* missile = object->AddComponent<Missile>();
        missile->duration = MissileDuration;
        missile->peakHigh = MissilePeakHigh;
        return missile;
    });
}

platform::Blueprint<BattleUnit> BattleUnitBlueprint() {
    return platform::Blueprint<BattleUnit>([](GameObject* parent) {
        GameObject* object = Make("BattleUnit", parent);
        auto* unit = object->AddComponent<BattleUnit>();
        unit->spriteRenderer = MakeSprite("Picture", object, "", {0, 0.5f}, 1, 1);
        unit->animator = object->AddComponent<platform::Animator>();
        unit->healthUI = MakeLabel("Health", object, "0", {0.35f, -0.2f});
        unit->damageUI = MakeLabel("Damage", object, "0", {-0.35f, -0.2f});
        unit->skillPopUpPoint = Make("SkillPopUpPoint", object, {0, 2.2f});
        unit->hpChangeTextPoint = Make("HpChangeTextPoint", object, {0, 1.4f});
        unit->damageTextColor = DamageColor;
        unit->healTextColor = HealColor;
        unit->hpChangeTextBlueprint = platform::Blueprint<platform::TextLabel>([](GameObject* p) {
            platform::TextLabel* label = MakeLabel("ChangeHp", p, "", {}, 22, {0.6f, 0.3f});
            label->gameObject().localScale = {0.8f, 0.8f, 1};
            label->gameObject().AddComponent<Appearance>();  // grows, shrinks and removes itself
            return label;
        });

        GameObject* badgeObject = Make("Badge", object, {-0.45f, 1.15f});
        auto* badge = badgeObject->AddComponent<Game::TierView>();
        badge->diceIcon = MakeSprite("Dice", badgeObject, "", {}, 0.3f, 2);
        badge->diceIcons = DiceIcons;
        badge->lvlIcon = MakeSprite("Lvl", badgeObject, "", {}, 0.3f, 2);
        badge->lvlIcons = LevelIcons;
        GameObject* expBar = Make("ExpBar", badgeObject, {0.45f, -1.55f});
        badge->expBar = expBar;
        unit->lvlNumUI = MakeLabel("LvlNum", expBar, "1", {-0.3f, 0}, 14, {0.3f, 0.3f});
        unit->lvlBarUI = MakeSprite("LvlBar", expBar, "rect", {0.1f, 0}, 0.5f, 2);
        unit->tierView = badge;

        GameObject* particle = Make("BoosterParticle", object, {0.45f, 0.2f});
        particle->AddComponent<platform::ParticleEffect>()->looping = true;
        unit->boosterParticleController = particle->AddComponent<BoosterParticleController>();
        unit->weak = "💔";

        platform::Sprite* aura = MakeSprite("Aura", object, "🔆", {0, 0.5f}, 1.4f, -1);
        aura->gameObject().SetActive(false);
        unit->aura = &aura->gameObject();
        unit->missilePoint = Make("MissilePoint", object, {0, 0.6f});
        unit->missileDamage = MissileBlueprint("MissileDamage", "🔥");
        unit->missileHeal = MissileBlueprint("MissileHeal", "💚");
        unit->missileIncreaseDamage = MissileBlueprint("MissileIncreaseDamage", "⏫");
        unit->missileDecreaseDamage = MissileBlueprint("MissileDecreaseDamage", "⏬");
        unit->deathDuration = DeathDuration;
        return unit;
    });
}

}  // namespace BattleSceneParts

void BuildBattleScene(Engine& engine) {
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographicSize = CameraSize;
    cameraObject->AddComponent<Impact>(BattleSceneParts::ImpactForce);

    Line* ally = MakeLine("AllyLine", -1);
    Line* enemy = MakeLine("EnemyLine", 1);
    auto* master = Make("Master", nullptr)->AddComponent<Master>();
    master->allyLine = ally;
    master->enemyLine = enemy;
    // Toggles, banners, skill pop-ups and the match end; it wires them into the controller.
    BuildBattleOverlay(engine, *master);
}
