/*
 * Turns a cast's per-target changes into one line of text. Changes gathers targets with equal
 * health and damage into groups, in order of first appearance. Each group is then written as its
 * signed amounts followed by Names, with semicolons between groups.
 */
#include "battle/CastText.h"

#include <fmt/format.h>

#include <algorithm>

namespace CastText {

namespace {
constexpr std::size_t MostNames = 3;  // more than this are counted, not named

// Widened to 64 bits before negation, because the lowest 32-bit value has no positive counterpart.
std::string Signed(std::int32_t value, const char* icon) {
    // A true minus sign, as the floating numbers over the units have.
    return fmt::format("{}{} {}", value < 0 ? "\u2212" : "+", value < 0 ? -static_cast<std::int64_t>(value) : value, icon);
}
}  // namespace

std::string Names(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    if (names.size() > MostNames) return fmt::format("{} units", names.size());
    std::string text = names.front();
    // For three names, the second is joined with a comma and the last with "and": "Knight, Rat and
    // Bee".
    for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string Changes(const std::vector<Change>& changes) {
    struct Group {
        std::int32_t health, damage;
        std::vector<std::string> names;
    };
    std::vector<Group> groups;
    for (const Change& change : changes) {
        if (change.health == 0 && change.damage == 0) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.health == change.health && g.damage == change.damage; });
        if (it == groups.end()) {
            groups.push_back({change.health, change.damage, {}});
            // Adding a group may move the vector's storage, so the iterator is taken afresh.
            it = groups.end() - 1;
        }
        it->names.push_back(change.target);
    }
    std::string text;
    for (const Group& group : groups) {
        if (!text.empty()) text += "; ";
        std::string amounts;
        if (group.health != 0) amounts = Signed(group.health, "\u2764\ufe0f");
        if (group.damage != 0) {
            if (!amounts.empty()) amounts += ' ';
            amounts += Signed(group.damage, "\u2694\ufe0f");
        }
        text += fmt::format("{} to {}", amounts, Names(group.names));
    }
    return text;
}

}  // namespace CastText
