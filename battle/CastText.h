#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a cast did, in the few words of the battle's skill pop-up and of the battle's account.
namespace CastText {

// One target's change of health and damage, signed.
struct Change {
    std::string target;
    std::int32_t health = 0;
    std::int32_t damage = 0;
};

// Targets that get the same change, in order of their first target; changes of nothing left out.
struct Group {
    std::int32_t health = 0;
    std::int32_t damage = 0;
    std::vector<std::string> targets;
};
std::vector<Group> Grouped(const std::vector<Change>& changes);

// "+2 ❤️ −1 ⚔️", with a true minus sign as the floating numbers over the units have.
std::string Amounts(std::int32_t health, std::int32_t damage);

// "+2 ⚔️ to Knight", "−3 ❤️ to Rat and Bee", "+1 ❤️ +1 ⚔️ to 4 units". Targets with the same change
// are named together; changes of nothing are left out. Empty when nothing changes.
std::string Changes(const std::vector<Change>& changes);

// "Knight and Rat", "Knight, Rat and Bee"; more than `mostNames` are counted: "4 units".
constexpr std::size_t MostNames = 3;
std::string Names(const std::vector<std::string>& names, std::size_t mostNames = MostNames);

}  // namespace CastText
