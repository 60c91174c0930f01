/*
 * Centres the active children on the object as a grid; Arrange and Extent repeat the same
 * counting, so change them together.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace platform {

void GridLayout::Arrange() {
    std::vector<GameObject*> cells;
    for (const auto& child : gameObject().Children())
        if (child->activeSelf()) cells.push_back(child.get());
    if (cells.empty() || columns < 1) return;
    const int count = static_cast<int>(cells.size());
    // A single row with fewer cells than columns is centred by its own width.
    const int cols = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    // These are cell centres: 6 children in 4 columns with steps of 110 give left -165 and top 55.
    const float left = -(cols - 1) * stepX / 2, top = (rows - 1) * stepY / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, col = i % columns;
        cells[static_cast<std::size_t>(i)]->localPosition = {left + col * stepX, top - row * stepY, 0};
    }
}

Vec2 GridLayout::Extent() const {
    int count = 0;
    for (const auto& child : gameObject().Children()) count += child->activeSelf() ? 1 : 0;
    // Without this, zero cells would measure minus one spacing and zero columns would divide by
    // zero.
    if (count == 0 || columns < 1) return {};
    const int cols = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    return {cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
}

}  // namespace platform
