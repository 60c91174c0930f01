/*
 * Builds the fixed scenery and the drop cells of the shop as game objects with no parent. What
 * lies on what is set by sorting order alone: -9 for planks, shade and rims, -8 for felt, -7 for
 * board titles, -5 for plates and -4 for the pictures and captions on them. Cells carry the purse
 * they are given, while boards and planks are only shapes and labels.
 */
#include "scenes/shop/ShopTable.h"

#include "platform/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "scenes/Drawn.h"
#include "scenes/WorldBuilders.h"
#include "scenes/shop/ShopCards.h"
#include "scenes/shop/ShopLayout.h"

namespace shopscene {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Only fills in the settings; the row's cells come later, when MasterMenu::Start calls
// CreateUnitCells, so everything set here has to be in place by then.
SlotCollection* MakeRow(const std::string& name, Vec3 at, int count, bool isShop, CoinManager* purse,
                        platform::Blueprint<DragAndDrop> content, Color cellColor) {
    auto* row = world::Make(name, nullptr, at)->AddComponent<SlotCollection>();
    row->count = count;
    row->offset = CellSpacing;
    row->isShop = isShop;
    row->coinManager = purse;
    row->slotBlueprint = SlotBlueprint(cellColor);
    row->contentBlueprint = std::move(content);
    return row;
}

// The bin and the freezer: a round plate with their picture and what a drop there does.
Slot* MakeSingleSlot(const std::string& name, Vec3 at, Slot::Type type, const std::string& picture,
                     const std::string& caption, Color ring, CoinManager* purse) {
    // Unlike a row's cells this slot exists at once. DragAndDrop::Awake lists the slots it finds
    // at that moment, so a slot made after a holder is no drop target for it.
    Slot* slot = SlotBlueprint(CellColor, SingleSlotSize).Instantiate(nullptr);
    GameObject& object = slot->gameObject();
    object.name = name;
    object.localPosition = at;
    slot->type = type;
    slot->coinManager = purse;
    // Type and purse are already set here, so without drawing the slot still has all it needs to
    // take drops.
    if (!Drawn()) return slot;
    world::MakeShape("Ring", &object, "circle", {0, 0.12f}, {1.22f, 1.22f}, ring, -5);
    world::MakeShape("Plate", &object, "circle", {0, 0.12f}, {1.1f, 1.1f}, PlateColor, -5);
    world::MakeSprite("Picture", &object, picture, {0, 0.14f}, 0.8f, -4);
    platform::TextLabel* label = world::MakeLabel("Caption", &object, caption, {0, -0.72f}, 22, {1.6f, 0.34f});
    label->oneLine = true;
    label->color = palette::TextColor;
    label->sortingOrder = -4;
    return slot;
}

// A dark felt board under a row, with its name on a tab at the top left.
void MakeBoard(const std::string& name, const std::string& title, Vec3 firstCell, int cells) {
    // From the first cell's centre to the last one's is cells - 1 spacings; one cell width and a
    // 0.15 margin on either side complete it. Five cells give four spacings, and the centre lies
    // two spacings right of firstCell.
    const float width = CellSpacing * static_cast<float>(cells - 1) + CellSize.x + 0.3f;
    const float height = CellSize.y + 0.4f;
    const Vec3 centre{firstCell.x + CellSpacing * static_cast<float>(cells - 1) / 2, firstCell.y};
    GameObject* board = world::Make(name, nullptr, centre);
    world::MakeShape("Rim", board, "roundrect", {}, {width + 0.1f, height + 0.1f}, BoardRim, -9);
    world::MakeShape("Felt", board, "roundrect", {}, {width, height}, BoardColor, -8);
    // Grows with the title's length in bytes: ten plain letters make a tab 2.4 wide.
    const float tabWidth = 0.4f + 0.2f * static_cast<float>(title.size());
    // Relative to the board's centre: the tab starts 0.1 inside the felt's left edge and its foot
    // reaches 0.03 below the felt's top, so no gap shows between them.
    const Vec3 tabAt{-width / 2 + tabWidth / 2 + 0.1f, height / 2 + 0.16f};
    world::MakeShape("TabRim", board, "roundrect", tabAt, {tabWidth + 0.08f, 0.44f}, BoardRim, -9);
    world::MakeShape("Tab", board, "roundrect", tabAt, {tabWidth, 0.38f}, BoardColor, -8);
    platform::TextLabel* label = world::MakeLabel("Title", board, title, tabAt, 22, {tabWidth, 0.38f});
    label->color = palette::TitleColor;
    label->sortingOrder = -7;
}

void BuildTable() {
    const float width = 2 * CameraSize * 16 / 9, height = 2 * CameraSize;
    GameObject* table = world::Make("TableTop", nullptr);
    // Planks along the table, a seam between each and a faint shine on each.
    for (float y = -CameraSize + 0.6f; y < CameraSize; y += 1.2f) {
        world::MakeShape("Seam", table, "rect", {0, y}, {width, 0.05f}, PlankSeam, -9);
        // Covers 0.2 to 0.5 above its seam, well inside the 1.2 from one seam to the next.
        world::MakeShape("Shine", table, "rect", {0, y + 0.35f}, {width, 0.3f}, PlankShine, -9);
    }
    // Darker towards the edges, as under a single lamp.
    world::MakeShape("EdgeLeft", table, "rect", {-width / 2 + 0.5f, 0}, {1, height}, TableShade, -9);
    world::MakeShape("EdgeRight", table, "rect", {width / 2 - 0.5f, 0}, {1, height}, TableShade, -9);
    world::MakeShape("EdgeBottom", table, "rect", {0, -height / 2 + 0.4f}, {width, 0.8f}, TableShade, -9);
}

}  // namespace shopscene
