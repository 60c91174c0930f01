/*
 * Reads a team from one line of text, items parted by commas, each a unit id with optional
 * ":experience" and "@booster" after it. Parse cuts and trims the items and ParseMember turns each
 * into creation info; the first problem ends the reading and comes back as a message in place of a
 * team.
 */
#include "battle/TeamList.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "model/BoosterTemplate.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/UnitTemplate.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // A character other than a blank exists by now, so the second search succeeds: two blanks,
    // "ab" and a blank give 3 - 2 + 1 = 2 characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Fills `info` from one item, or says what is wrong with it.
std::string ParseMember(std::string_view item, std::shared_ptr<UnitCreationInfo>& info) {
    const std::string quoted = fmt::format("\"{}\"", item);
    std::string_view unitPart = item;
    std::string_view boosterId;
    // The booster is split off first, so a colon is looked for only in the unit part: "x:3@y"
    // gives unit x, experience 3 and booster y.
    if (const auto at = item.find('@'); at != std::string_view::npos) {
        unitPart = item.substr(0, at);
        boosterId = item.substr(at + 1);
        if (boosterId.empty()) return quoted + " names no booster after '@'";
    }
    std::string_view unitId = unitPart;
    int exp = 0;
    if (const auto colon = unitPart.find(':'); colon != std::string_view::npos) {
        unitId = unitPart.substr(0, colon);
        const std::string_view number = unitPart.substr(colon + 1);
        // from_chars stops at the first character that does not fit, so the end is compared as
        // well: "3x" would otherwise pass as 3. A number too large for an int is reported through
        // problem.
        const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), exp);
        if (number.empty() || problem != std::errc() || end != number.data() + number.size() || exp < 0)
            return quoted + ": the experience after ':' must be a whole number of at least 0";
    }
    UnitTemplate* unit = Content::Catalogue().Find<UnitTemplate>(unitId);
    if (!unit) return quoted + ": no unit template with the id \"" + std::string(unitId) + "\"";
    BoosterTemplate* booster = nullptr;
    if (!boosterId.empty()) {
        booster = Content::Catalogue().Find<BoosterTemplate>(boosterId);
        if (!booster) return quoted + ": no booster template with the id \"" + std::string(boosterId) + "\"";
    }
    info = MakeCreationInfo(unit, booster, true, exp);
    return {};
}

}  // namespace

TeamList TeamList::Parse(std::string_view text) {
    TeamList list;
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        const std::string_view item =
            Trim(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        std::shared_ptr<UnitCreationInfo> info;
        // An empty item is no error: it stays in the team as a null entry, so "a,,b" yields three
        // entries with a gap in the middle.
        if (!item.empty()) {
            list.error = ParseMember(item, info);
            if (!list.error.empty()) {
                list.team.clear();
                return list;
            }
        }
        list.team.push_back(std::move(info));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    // Gaps are not counted, so only real units are held against the line size.
    const auto units = std::count_if(list.team.begin(), list.team.end(), [](const auto& info) { return info != nullptr; });
    if (units > Limits::MaxLineSize) {
        list.error = fmt::format("a team of {} units is more than a line holds ({})", units, Limits::MaxLineSize);
        list.team.clear();
    }
    return list;
}
