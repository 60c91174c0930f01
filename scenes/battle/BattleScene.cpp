// The battle scene "Battle": camera with its shake, the tavern floor, the controller, the two lines
// and the battle unit blueprint, and the overlay.
#include "scenes/battle/BattleScene.h"

#include <string>

#include "battle/Impact.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Sprite.h"
#include "scenes/battle/BattleDetail.h"
#include "scenes/battle/BattleLayout.h"
#include "scenes/battle/BattleOverlay.h"
#include "scenes/battle/BattleRoom.h"
#include "scenes/Drawn.h"
#include "scenes/GameScenes.h"
#include "scenes/UnitCard.h"
#include "scenes/WorldBuilders.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using namespace world;
using namespace battlescene;

namespace {

Line* MakeLine(const std::string& name, float side) {
    GameObject* object = Make(name, nullptr, {side * BattleSceneParts::LineX, BattleSceneParts::LineY});
    auto* line = object->AddComponent<Line>();
    line->duration = BattleSceneParts::LineDuration;
    // The player's line queues to the left and fights to the right; the enemy's mirrors it.
    line->offset = {side * BattleSceneParts::QueueStep, 0};
    line->depth = BattleSceneParts::LineDepth;
    line->width = BattleSceneParts::QueueStep;
    line->rows = BattleSceneParts::LineRows;
    line->rowOffset = {0, BattleSceneParts::RowStep};
    line->rowsScale = BattleSceneParts::RowsScale;
    line->fightPoint = Make("FightPoint", object, {-side * BattleSceneParts::FightPointX, 0});
    line->battleUnitBlueprint = BattleSceneParts::BattleUnitBlueprint();
    return line;
}

}  // namespace

namespace BattleSceneParts {

platform::Blueprint<Missile> MissileBlueprint(const std::string& name, const std::string& picture, Color glow) {
    return platform::Blueprint<Missile>(
        [name](GameObject* parent) {
            auto* missile = Make(name, parent)->AddComponent<Missile>();
            missile->peakHigh = MissilePeakHigh;
            return missile;
        },
        [picture, glow](Missile& missile) {
            Color halo = glow;
            halo.a = 0.8f;
            MakeShape("Glow", &missile.gameObject(), "glow", {}, {1.6f, 1.6f}, halo, 29);
            MakeSprite("Picture", &missile.gameObject(), picture, {}, 0.8f, 30);
        });
}

platform::Blueprint<BattleUnit> BattleUnitBlueprint() {
    return platform::Blueprint<BattleUnit>(
        [](GameObject* parent) {
            auto* unit = Make("BattleUnit", parent)->AddComponent<BattleUnit>();
            unit->deathDuration = DeathDuration;
            unit->missileDuration = MissileDuration;
            return unit;
        },
        // Everything else of a unit is its look.
        [](BattleUnit& unit) {
            GameObject* object = &unit.gameObject();
            cards::UnitCardStyle style;
            style.scale = CardScale;
            cards::BuildUnitCard(object, style).AssignTo(unit);

            // The front unit's aura: warm light behind it and a ring at its feet.
            GameObject* aura = Make("Aura", object);
            MakeShape("Light", aura, "glow", {0, 0.75f}, {2.3f, 2.3f}, AuraGlow, -3);
            MakeShape("Ring", aura, "ring", {0, 0.06f}, {1.5f, 0.5f}, AuraRing, -1);
            aura->SetActive(false);
            unit.aura = aura;

            unit.missilePoint = Make("MissilePoint", object, {0, 0.75f});
            unit.missileDamage = MissileBlueprint("MissileDamage", "🔥", Color::FromRgba(0xff6a20ff));
            unit.missileHeal = MissileBlueprint("MissileHeal", "💚", Color::FromRgba(0x60f070ff));
            unit.missileIncreaseDamage = MissileBlueprint("MissileIncreaseDamage", "🗡️", Color::FromRgba(0xffb030ff));
            unit.missileDecreaseDamage = MissileBlueprint("MissileDecreaseDamage", "🌀", Color::FromRgba(0xa070ffff));
        });
}

}  // namespace BattleSceneParts

namespace {

// What the battle's look dresses.
struct BattleParts {
    GameObject* camera = nullptr;
    Line* ally = nullptr;
    Line* enemy = nullptr;
};

BattleParts BuildBattleRules(Engine& engine) {
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographicSize = CameraSize;

    BattleParts parts;
    parts.camera = cameraObject;
    parts.ally = MakeLine("AllyLine", -1);
    parts.enemy = MakeLine("EnemyLine", 1);
    auto* master = Make("Master", nullptr)->AddComponent<Master>();
    master->allyLine = parts.ally;
    master->enemyLine = parts.enemy;
    // Toggles, banners, skill pop-ups and the match end; it wires them into the controller.
    BuildBattleOverlay(engine, *master);
    return parts;
}

void BuildBattleLook(Engine&, const BattleParts& parts) {
    // The shake is only seen: it draws from the looks' own source and moves nothing a rule reads.
    parts.camera->AddComponent<Impact>(BattleSceneParts::ImpactForce);
    BuildRoom();
    for (Line* line : {parts.ally, parts.enemy}) line->walks = true;
    BuildBattleDetail(DetailCanvasOrder);
}

}  // namespace

void BuildBattleScene(Engine& engine) { engine.BuildInTwoSteps(BuildBattleRules, BuildBattleLook); }
