#pragma once

#include <functional>

#include "model/UnitTemplate.h"
#include "platform/Blueprint.h"
#include "platform/Input.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace Main_menu {

// One card of the collection: a unit's picture and name.
class CollectionUnit : public platform::Component {
public:
    platform::Ref<platform::Image> image;
    platform::Ref<platform::TextLabel> name;
    float width = 100;  // the card's rectangle width at scale 1
    const UnitTemplate* unitTemplate = nullptr;  // what the card shows, set when it is made
};

// Opens a card on a tap: a press released where it began, so a drag across the grid opens nothing.
class CollectionCardTap : public platform::ScreenControl {
public:
    std::function<void()> onTap;

    void OnPointerDown() override;
    void OnPointerClick() override;

private:
    platform::Vec2 pressedAt;
};

// The collection's scrolling grid: a fixed number of rows that grows sideways. The collection sets
// its width; the columns follow from the card count.
class CollectionGrid : public platform::GridLayout {
public:
    int rows = 2;
    float paddingLeft = 0;
    float paddingRight = 0;
    float width = 0;  // the grid rectangle's width, kept centred on its anchors
    // The viewport it scrolls in, told the cards' extent with the paddings each frame.
    platform::Ref<platform::ScrollRect> scrollRect;

    void Update() override;
};

// Lists every unit of the game, of every tier, on its first frame.
class Collection : public platform::Component {
public:
    platform::Blueprint<CollectionUnit> collectionUnitBlueprint;
    platform::Ref<platform::TextLabel> counter;
    platform::Ref<CollectionGrid> contentGrid;

    void Start() override;
    void GenerateUnits();
};

}  // namespace Main_menu
