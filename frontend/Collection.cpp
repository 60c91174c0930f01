#include "frontend/Collection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/UnitDetail.h"
#include "model/Content.h"
#include "platform/Engine.h"

namespace Main_menu {

void CollectionGrid::Update() {
    columns = std::max(1, static_cast<int>(std::ceil(static_cast<double>(gameObject().Children().size()) / std::max(1, rows))));
    Arrange();
    if (auto* view = scrollRect.Get()) view->contentSize = Extent() + platform::Vec2{paddingLeft + paddingRight, 0};
}

void CollectionCardTap::OnPointerDown() { pressedAt = gameObject().engine().input.PointerPosition(); }

void CollectionCardTap::OnPointerClick() {
    const platform::Vec2 d = gameObject().engine().input.PointerPosition() - pressedAt;
    if (d.x * d.x + d.y * d.y <= platform::Input::TapSlop * platform::Input::TapSlop && onTap) onTap();
}

void Collection::Start() { GenerateUnits(); }

void Collection::GenerateUnits() {
    // What a player meets, by tier: the shop's tiers in order, summons (tier 99) after them. The
    // catalogue's own order puts the "Summons" folder ahead of "Tier 1".
    auto templates = Content::UnitTemplates();
    std::stable_sort(templates.begin(), templates.end(),
                     [](const UnitTemplate* a, const UnitTemplate* b) { return a->tier < b->tier; });
    if (auto* label = counter.Get()) label->SetText(fmt::format("{}", templates.size()));
    auto* grid = contentGrid.Get();
    if (!grid || !collectionUnitBlueprint) return;

    // With no card at all the column count is 0 and the card's measures drop out.
    float cardWidth = 0, cardScale = 1;
    for (const UnitTemplate* unitTemplate : templates) {
        CollectionUnit* card = collectionUnitBlueprint.Instantiate(&grid->gameObject());
        if (auto* image = card->image.Get()) image->picture = unitTemplate->sprite;
        if (auto* name = card->name.Get()) {
            name->SetText(unitTemplate->name);
            name->shortText = Game::ShortName(unitTemplate->name);
        }
        card->unitTemplate = unitTemplate;
        cardWidth = card->width;
        cardScale = card->gameObject().localScale.x;
    }
    // NOTE: minus (C + 3) spacings, not plus (C - 1); the authored paddings are set against it.
    const int children = static_cast<int>(grid->gameObject().Children().size());
    const int columnCount = static_cast<int>(std::ceil(static_cast<double>(children) / std::max(1, grid->rows)));
    grid->width = cardWidth * cardScale * columnCount + grid->paddingLeft + grid->paddingRight -
                  (columnCount + 3) * grid->spacing.x;
}

}  // namespace Main_menu
