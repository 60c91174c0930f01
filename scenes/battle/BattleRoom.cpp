#include "scenes/battle/BattleRoom.h"

#include "platform/GameObject.h"
#include "platform/ui/Sprite.h"
#include "scenes/WorldBuilders.h"
#include "scenes/battle/BattleLayout.h"
#include "scenes/battle/BattleScene.h"

namespace battlescene {

using platform::GameObject;
using namespace world;

void BuildRoom() {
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
    // Where one side ends and the other begins: a brass seam across the rug, crossed swords under it.
    MakeShape("SideSeam", room, "rect", {0, rugY}, {0.08f, 1.06f}, RugBorder, BackOrder + 8);
    MakeSprite("SidesMark", room, "⚔️", {0, rugY - 0.86f}, 0.56f, BackOrder + 8);

    // A darker band along the bottom for the toggles.
    MakeShape("Footer", room, "rect", {0, -CameraSize + 0.8f - ShakeReach / 2}, {PaintWidth, 1.6f + ShakeReach}, FooterShade,
              BackOrder + 9);
}

}  // namespace battlescene
