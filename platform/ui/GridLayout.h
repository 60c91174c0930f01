#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// Lays its active children out in rows of `columns` cells, left to right, top to bottom,
// the grid centred on the object.
class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{10, 10};
    int columns = 4;

    void Arrange();
    void Update() override { Arrange(); }
    // The size the arranged cells take, from their outer edges.
    Vec2 Extent() const;
};

}  // namespace platform
