#pragma once

#include <optional>

#include "model/RunState.h"
#include "platform/Blueprint.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scenes/shop/ShopLayout.h"
#include "shop/DragAndDrop.h"
#include "shop/Slot.h"

// The shop's cards: the cells that take drops, and the units and boosters on offer or in the team,
// which wear the battle's card with a name plate and a price tag.
namespace shopscene {

using platform::Color;

// Shows in red what the purse cannot pay for now: an offer's price, the roll.
class Affordable : public platform::Component {
public:
    int price = 0;
    platform::Ref<platform::TextLabel> label;
    platform::Ref<platform::Image> face;  // a button's face, dimmed as well
    Color labelColor;
    Color faceColor;

    void Update() override {
        const bool can = Storage::Run().coinCount >= price;
        if (can == shownAffordable) return;
        shownAffordable = can;
        if (auto* text = label.Get()) text->color = can ? labelColor : TooDearColor;
        if (auto* image = face.Get()) image->color = can ? faceColor : TooDearFace;
    }

private:
    std::optional<bool> shownAffordable;
};


// A cell of a row, the bin or the freezer. The whole cell takes drops, so a release anywhere on it lands.
platform::Blueprint<Slot> SlotBlueprint(platform::Color cellColor, platform::Vec2 cellSize = CellSize);
platform::Blueprint<DragAndDrop> MenuUnitBlueprint();
platform::Blueprint<DragAndDrop> BoosterBlueprint();

}  // namespace shopscene
