/*
 * Words the names and amounts of skill effects for pop-ups and the battle story. Changes combines
 * the other functions: Grouped gathers targets with equal changes, then Amounts and Names write
 * each group. With nothing to report the text is empty, and a pop-up then shows the skill's
 * description.
 */
#include "battle/CastText.h"

#include <fmt/format.h>

#include <algorithm>

namespace CastText {

namespace {
std::string Signed(std::int32_t value, const char* icon) {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart.
    return fmt::format("{}{} {}", value < 0 ? "\u2212" : "+", value < 0 ? -static_cast<std::int64_t>(value) : value, icon);
}
}  // namespace

std::string Names(const std::vector<std::string>& names, std::size_t mostNames) {
    if (names.empty()) return {};
    if (names.size() > mostNames) return fmt::format("{} units", names.size());
    std::string text = names.front();
    // Only the last name is joined with "and": three give "A, B and C".
    for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::vector<Group> Grouped(const std::vector<Change>& changes) {
    std::vector<Group> groups;
    for (const Change& change : changes) {
        if (change.health == 0 && change.damage == 0) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.health == change.health && g.damage == change.damage; });
        if (it == groups.end()) {
            groups.push_back({change.health, change.damage, {}});
            // push_back may move the groups, so the iterator is taken anew.
            it = groups.end() - 1;
        }
        it->targets.push_back(change.target);
    }
    return groups;
}

std::string Amounts(std::int32_t health, std::int32_t damage) {
    std::string amounts;
    if (health != 0) amounts = Signed(health, "\u2764\ufe0f");
    if (damage != 0) {
        if (!amounts.empty()) amounts += ' ';
        amounts += Signed(damage, "\u2694\ufe0f");
    }
    return amounts;
}

std::string Changes(const std::vector<Change>& changes) {
    std::string text;
    for (const Group& group : Grouped(changes)) {
        if (!text.empty()) text += "; ";
        text += fmt::format("{} to {}", Amounts(group.health, group.damage), Names(group.targets));
    }
    return text;
}

}  // namespace CastText
