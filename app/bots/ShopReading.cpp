/*
 * Turns a row of slots into plain lists of pointers that the bots can walk or index.
 */
#include "app/bots/ShopReading.h"

namespace headless {

std::vector<Cell> Cells(const SlotCollection& row) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < row.CellCount(); ++i)
        if (Slot* slot = row.Cell(i)) cells.push_back({slot, UnitIn(slot->Content())});
    return cells;
}

std::vector<Booster*> Boosters(const SlotCollection& row) {
    std::vector<Booster*> boosters;
    for (ISlotable* content : row.Contents())
        if (auto* booster = BoosterIn(content)) boosters.push_back(booster);
    return boosters;
}

std::vector<Booster*> BoosterCells(const SlotCollection& row) {
    std::vector<Booster*> cells;
    // An empty cell stays in the list as null, so later boosters keep their index.
    for (ISlotable* content : row.Contents()) cells.push_back(BoosterIn(content));
    return cells;
}

// Compares template pointers, so units of different level or stats still match.
bool SameKind(const MenuUnit& a, const MenuUnit& b) { return a.creationInfo->unitTemplate == b.creationInfo->unitTemplate; }

}  // namespace headless
