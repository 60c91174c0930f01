#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a cast did, in the few words of the battle's skill pop-up.
namespace CastText {

// One target's change of health and damage, signed.
struct Change {
    std::string target;
    std::int32_t health = 0;
    std::int32_t damage = 0;
};

// "+2 ⚔️ to Knight", "−3 ❤️ to Rat and Bee", "+1 ❤️ +1 ⚔️ to 4 units". Targets with the same change
// are named together; changes of nothing are left out. Empty when nothing changes.
std::string Changes(const std::vector<Change>& changes);

// "Knight and Rat", "Knight, Rat and Bee", "4 units".
std::string Names(const std::vector<std::string>& names);

}  // namespace CastText
