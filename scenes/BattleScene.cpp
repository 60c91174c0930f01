// The battle scene "Battle": camera with its shake, the tavern floor, the controller, the two lines
// and the battle unit blueprint, and the overlay.
#include "scenes/BattleScene.h"

#include <string>

#include "battle/Impact.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Sprite.h"
#include "scenes/BattleDetail.h"
#include "scenes/BattleOverlay.h"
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

namespace {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height, 17.8 of width.
constexpr float CameraSize = 5;
constexpr float ViewWidth = 2 * CameraSize * 16 / 9;
// The room is painted this far past every edge of the view, more than the camera shake ever moves
// (its force times 21 steps), so a shake never shows an unpainted edge.
constexpr float ShakeReach = 1;
constexpr float PaintWidth = ViewWidth + 2 * ShakeReach;
constexpr float WallBottom = 1.9f;  // where the back wall meets the floor
constexpr int BackOrder = -40;      // the room lies under everything
constexpr int DetailCanvasOrder = 20;  // a unit's details open over the battle's overlay
constexpr float CardScale = 1.25f;  // battle cards are drawn larger than the shop's

const Color WallColor = Color::FromRgba(0x3a2820ff);
const Color WallPlank = Color::FromRgba(0x2e1f19ff);
const Color BeamColor = Color::FromRgba(0x22160fff);
const Color FloorColor = Color::FromRgba(0x6e4a2cff);
const Color FloorSeam = Color::FromRgba(0x52361fff);
const Color FloorLight = Color::FromRgba(0x7d5533ff);
const Color RugBorder = Color::FromRgba(0xc9a15aff);
const Color RugColor = Color::FromRgba(0x7a2a2aff);
const Color AllySide = Color::FromRgba(0x3d6fb840);
const Color EnemySide = Color::FromRgba(0xc0404040);
const Color CandleGlow = Color::FromRgba(0xffb84a40);
const Color AuraGlow = Color::FromRgba(0xffd86a90);
const Color AuraRing = Color::FromRgba(0xffd86ad0);
const Color FooterShade = Color::FromRgba(0x0000004c);

// [SECTION] The room: back wall with its candles and crest, a plank floor, a rug under the fight.
void BuildRoom() {
    if (!Drawn()) return;  // the room is all look
    GameObject* room = Make("Room", nullptr);
    const float wallHeight = CameraSize + ShakeReach - WallBottom;
    const float floorHeight = CameraSize + ShakeReach + WallBottom;

    MakeShape("Wall", room, "rect", {0, WallBottom + wallHeight / 2}, {PaintWidth, wallHeight}, WallColor, BackOrder);
    for (int i = -1; i < 13; ++i) {
        const float x = -ViewWidth / 2 + 0.75f + 1.5f * static_cast<float>(i);
        MakeShape("WallSeam", room, "rect", {x, WallBottom + wallHeight / 2}, {0.06f, wallHeight}, WallPlank, BackOrder + 1);
    }
    MakeShape("Beam", room, "rect", {0, WallBottom + 0.12f}, {PaintWidth, 0.24f}, BeamColor, BackOrder + 3);
    MakeShape("Rail", room, "rect", {0, WallBottom + 1.1f}, {PaintWidth, 0.12f}, BeamColor, BackOrder + 3);

    // Candles in sconces with their light, a crest between them, a shelf of mugs.
    for (float x : {-5.2f, 5.2f}) {
        MakeShape("CandleLight", room, "glow", {x, WallBottom + 1.55f}, {2.6f, 2.6f}, CandleGlow, BackOrder + 2);
        MakeSprite("Candle", room, "🕯️", {x, WallBottom + 1.45f}, 0.6f, BackOrder + 4);
    }
    MakeSprite("Crest", room, "🛡️", {0, WallBottom + 1.75f}, 0.9f, BackOrder + 4);
    MakeSprite("CrestLeft", room, "🗡️", {-0.75f, WallBottom + 1.7f}, 0.55f, BackOrder + 4);
    MakeSprite("CrestRight", room, "🪓", {0.75f, WallBottom + 1.7f}, 0.55f, BackOrder + 4);
    for (float x : {-2.7f, -2.2f, 2.2f, 2.7f})
        MakeSprite("Mug", room, "🍺", {x, WallBottom + 1.42f}, 0.42f, BackOrder + 4);

    MakeShape("Floor", room, "rect", {0, WallBottom - floorHeight / 2}, {PaintWidth, floorHeight}, FloorColor, BackOrder);
    // Planks run across the screen; their butt joints are staggered from row to row.
    for (int row = 0; row < 12; ++row) {
        const float y = WallBottom - 0.35f - 0.7f * static_cast<float>(row);
        if (row % 2 == 0)
            MakeShape("PlankLight", room, "rect", {0, y}, {PaintWidth, 0.66f}, FloorLight, BackOrder + 1);
        MakeShape("Seam", room, "rect", {0, y - 0.35f}, {PaintWidth, 0.05f}, FloorSeam, BackOrder + 2);
        for (int j = -1; j < 6; ++j) {
            const float x = -ViewWidth / 2 + (row % 2 ? 1.8f : 3.6f) + 3.6f * static_cast<float>(j);
            MakeShape("Joint", room, "rect", {x, y}, {0.05f, 0.66f}, FloorSeam, BackOrder + 2);
        }
    }

    // The rug the lines stand on; each half faintly in its side's colour.
    const float rugY = BattleSceneParts::LineY - 0.1f;
    MakeShape("RugBorder", room, "roundrect", {0, rugY}, {ViewWidth - 0.8f, 1.06f}, RugBorder, BackOrder + 5);
    MakeShape("Rug", room, "roundrect", {0, rugY}, {ViewWidth - 0.96f, 0.9f}, RugColor, BackOrder + 6);
    MakeShape("AllySide", room, "glow", {-4.4f, rugY}, {9, 1.6f}, AllySide, BackOrder + 7);
    MakeShape("EnemySide", room, "glow", {4.4f, rugY}, {9, 1.6f}, EnemySide, BackOrder + 7);

    // A darker band along the bottom for the toggles.
    MakeShape("Footer", room, "rect", {0, -CameraSize + 0.8f - ShakeReach / 2}, {PaintWidth, 1.6f + ShakeReach}, FooterShade,
              BackOrder + 9);
}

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
    return platform::Blueprint<Missile>([name, picture, glow](GameObject* parent) {
        GameObject* object = Make(name, parent);
        Color halo = glow;
        halo.a = 0.8f;
        MakeShape("Glow", object, "glow", {}, {1.6f, 1.6f}, halo, 29);
        MakeSprite("Picture", object, picture, {}, 0.8f, 30);
        auto* missile = object->AddComponent<Missile>();
        missile->peakHigh = MissilePeakHigh;
        return missile;
    });
}

platform::Blueprint<BattleUnit> BattleUnitBlueprint() {
    return platform::Blueprint<BattleUnit>([](GameObject* parent) {
        GameObject* object = Make("BattleUnit", parent);
        auto* unit = object->AddComponent<BattleUnit>();
        unit->deathDuration = DeathDuration;
        unit->missileDuration = MissileDuration;
        // Everything else of a unit is its look.
        if (!Drawn()) return unit;

        cards::UnitCardStyle style;
        style.scale = CardScale;
        cards::BuildUnitCard(object, style).AssignTo(*unit);

        // The front unit's aura: warm light behind it and a ring at its feet.
        GameObject* aura = Make("Aura", object);
        MakeShape("Light", aura, "glow", {0, 0.75f}, {2.3f, 2.3f}, AuraGlow, -3);
        MakeShape("Ring", aura, "ring", {0, 0.06f}, {1.5f, 0.5f}, AuraRing, -1);
        aura->SetActive(false);
        unit->aura = aura;

        unit->missilePoint = Make("MissilePoint", object, {0, 0.75f});
        unit->missileDamage = MissileBlueprint("MissileDamage", "🔥", Color::FromRgba(0xff6a20ff));
        unit->missileHeal = MissileBlueprint("MissileHeal", "💚", Color::FromRgba(0x60f070ff));
        unit->missileIncreaseDamage = MissileBlueprint("MissileIncreaseDamage", "🗡️", Color::FromRgba(0xffb030ff));
        unit->missileDecreaseDamage = MissileBlueprint("MissileDecreaseDamage", "🌀", Color::FromRgba(0xa070ffff));
        return unit;
    });
}

}  // namespace BattleSceneParts

void BuildBattleScene(Engine& engine) {
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographicSize = CameraSize;
    cameraObject->AddComponent<Impact>(BattleSceneParts::ImpactForce);

    BuildRoom();
    Line* ally = MakeLine("AllyLine", -1);
    Line* enemy = MakeLine("EnemyLine", 1);
    auto* master = Make("Master", nullptr)->AddComponent<Master>();
    master->allyLine = ally;
    master->enemyLine = enemy;
    // Toggles, banners, skill pop-ups and the match end; it wires them into the controller.
    BuildBattleOverlay(engine, *master);
    BuildBattleDetail(engine, DetailCanvasOrder);
}
