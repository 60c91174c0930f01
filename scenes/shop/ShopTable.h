#pragma once

#include <string>

#include "game/CoinManager.h"
#include "platform/Blueprint.h"
#include "platform/Math.h"
#include "shop/DragAndDrop.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"

// The tavern table the shop is played on: its rows, the bin and the freezer, the boards and planks.
namespace shopscene {

SlotCollection* MakeRow(const std::string& name, platform::Vec3 at, int count, bool isShop, CoinManager* purse,
                        platform::Blueprint<DragAndDrop> content, platform::Color cellColor);
// The bin and the freezer: a round plate with their picture and what a drop there does.
Slot* MakeSingleSlot(const std::string& name, platform::Vec3 at, Slot::Type type, const std::string& picture,
                     const std::string& caption, platform::Color ring, CoinManager* purse);
// A dark felt board under a row, with its name on a tab at the top left.
void MakeBoard(const std::string& name, const std::string& title, platform::Vec3 firstCell, int cells);
void BuildTable();

}  // namespace shopscene
