#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/UnitCreationInfo.h"

// A player's team written as text, as tools and the command line take it: unit template ids front
// first, separated by ','; an empty item is an empty slot; an item may add total experience and a
// booster as ID:EXP@BOOSTER_ID (either part may be left out). A team holds at most what a battle line
// holds (Limits::MaxLineSize units).
struct TeamList {
    std::vector<std::shared_ptr<UnitCreationInfo>> team;  // the player's records, nullptr for an empty slot
    std::string error;                                   // what is wrong with the text; empty when it parsed

    explicit operator bool() const { return error.empty(); }

    // Ids are looked up in the loaded content.
    static TeamList Parse(std::string_view text);
};
