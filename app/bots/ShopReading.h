#pragma once

#include <vector>

#include "shop/Booster.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"

// How every bot reads a row of the shop: its cells and what stands in them.
namespace headless {

struct Cell {
    Slot* slot;
    MenuUnit* unit;  // none: an empty cell
};

// The row's cells in order, empty ones included.
std::vector<Cell> Cells(const SlotCollection& row);
// The boosters in the row, empty cells left out.
std::vector<Booster*> Boosters(const SlotCollection& row);
// The row's cells as boosters, an empty cell as none.
std::vector<Booster*> BoosterCells(const SlotCollection& row);

bool SameKind(const MenuUnit& a, const MenuUnit& b);

}  // namespace headless
