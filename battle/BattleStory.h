#pragma once

#include <string>
#include <vector>

#include "battle/BattleChronicle.h"

// A battle in words for the player, turn by turn, from what its chronicle noted: "Bard gives
// Archer +8 ⚔️", "Knight hits Rat: −5 ❤️, 2 left", "Rat falls", and why it ended.
namespace BattleStory {

struct Entry {
    bool heading = false;  // "Start of battle", "Turn 3"
    std::string text;
};

enum class Style {
    Plain,  // enemy units are called so ("enemy 🐀 Rat")
    Rich,   // each side's names in its colour, for a rich label
};

std::vector<Entry> Tell(const std::vector<BattleChronicle::Event>& events, Style style);

}  // namespace BattleStory
