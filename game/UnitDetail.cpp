/*
 * Turns a unit or a unit template into the texts of the detail card, with small helpers for tiers,
 * levels and names. Both Show overloads set the name, work out the figures for their kind of
 * source and pass them to Fill, which writes the other labels and activates the object last.
 * Labels are written through Set, which passes over a missing label and leaves an unchanged text
 * alone.
 */
#include "game/UnitDetail.h"

#include <fmt/format.h>

#include "model/BoosterTemplate.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/Unit.h"

namespace Game {

namespace {
constexpr const char* CurrentColor = "#f2c94c";
constexpr const char* OtherColor = "#c9b79a";

void Set(const platform::Ref<platform::TextLabel>& label, std::string text) {
    if (auto* l = label.Get(); l && l->text != text) l->text = std::move(text);
}

std::string SaleLine(int sellValue) { return fmt::format("Sells for {} 🪙", sellValue); }
}  // namespace

std::string TierText(int tier) { return std::string(TierSymbol) + std::to_string(tier); }
// With three turns in the tier schedule the highest shop tier is 4, so tier 4 is still sold and
// tier 5 counts as a summon.
bool IsSummonTier(int tier) { return tier > Content::HighestShopTier(); }
std::string LevelText(int level) { return "Lv " + std::to_string(level); }

std::string ShortName(const std::string& name) {
    const std::size_t last = name.find_last_of(' ');
    if (last == std::string::npos) return name;
    std::string shortName;
    bool wordStart = true;
    // wordStart stays true across several spaces, so a double space adds no empty initial: "Old
    // Goblin Pickpocket" gives "O. G. Pickpocket".
    for (std::size_t i = 0; i < last; ++i) {
        if (name[i] == ' ') {
            wordStart = true;
        } else if (wordStart) {
            shortName += name[i];
            shortName += ". ";
            wordStart = false;
        }
    }
    return shortName + name.substr(last + 1);
}

std::string UnitDetail::SkillLines(const std::vector<Skill>& skills, int currentLevel, int mostLevels) {
    // A level outside 1 to the number of skills falls back to index 0: with 3 skills, level 3
    // gives index 2 and level 4 gives index 0.
    const std::size_t current =
        currentLevel >= 1 && static_cast<std::size_t>(currentLevel) <= skills.size() ? static_cast<std::size_t>(currentLevel) - 1 : 0;
    std::size_t first = 0, end = skills.size();
    if (mostLevels > 0) {
        first = current;
        end = std::min(skills.size(), current + static_cast<std::size_t>(mostLevels));
    }
    std::string lines;
    for (std::size_t i = first; i < end; ++i) {
        if (!lines.empty()) lines += "\n";
        const bool marked = i == current;
        lines += fmt::format("<color={}>{}{}: {}</color>", marked ? CurrentColor : OtherColor, marked ? "▶ " : "",
                             LevelText(static_cast<int>(i) + 1), skills[i].description);
    }
    // The count covers every level not listed, earlier ones too: with 5 skills, level 3 and
    // mostLevels 2, levels 3 and 4 are listed and the line says "and 3 more levels".
    if (const std::size_t more = skills.size() - (end - first); more > 0)
        lines += fmt::format("\n<color={}>and {} more {} (📖)</color>", OtherColor, more, more == 1 ? "level" : "levels");
    return lines;
}

std::string UnitDetail::LevelLine(int level, int exp, int maxExp) {
    if (level >= Limits::MaxLevel) return LevelText(level) + " · the highest level";
    // The floor of 1 matters once experience has passed the maximum: with maxExp 10, exp 4 gives
    // 7, while exp 11 gives 0 and is shown as 1.
    return fmt::format("{} · {} exp to {}", LevelText(level), std::max(1, maxExp + 1 - exp), LevelText(level + 1));
}

void UnitDetail::Fill(const UnitTemplate& unitTemplate, int health, int damage, const std::string& levelLine, int currentLevel,
                      const std::string& valueLine) {
    if (auto* image = picture.Get()) image->picture = unitTemplate.sprite;
    // A summon is met only in battle: it has no tier and nothing to sell.
    const bool summon = IsSummonTier(unitTemplate.tier);
    Set(tier, summon ? std::string("Summoned, never on offer")
                     : fmt::format("{}  Tier {}", TierText(unitTemplate.tier), unitTemplate.tier));
    Set(stats, fmt::format("⚔️ {}    ❤️ {}", damage, health));
    Set(level, levelLine);
    std::string text = SkillLines(unitTemplate.skills, currentLevel, mostLevels);
    // Without a place of its own the description follows the skills.
    if (!description && !unitTemplate.description.empty())
        text += fmt::format("\n<color={}><i>{}</i></color>", OtherColor, unitTemplate.description);
    Set(skills, std::move(text));
    Set(description, unitTemplate.description);
    // A summon gets an empty text rather than no call, so that a sale line left from the unit
    // shown before is cleared.
    Set(value, summon ? std::string() : valueLine);
    gameObject().SetActive(true);
}

void UnitDetail::Show(const Unit& unit, int sellValue) {
    const UnitTemplate* unitTemplate = unit.creationInfo ? unit.creationInfo->unitTemplate : nullptr;
    // A unit without a template leaves the card as it was, neither refilled nor activated.
    if (!unitTemplate) return;
    Set(name, unit.name);
    Fill(*unitTemplate, unit.Health(), unit.Damage(), LevelLine(unit.lvl, unit.Exp(), unit.MaxExp()), unit.lvl,
         SaleLine(sellValue));
    // This has to follow Fill, which writes the stats without the booster and would overwrite this
    // text.
    if (const BoosterTemplate* booster = unit.GetBoosterTemplate())
        Set(stats, fmt::format("⚔️ {}    ❤️ {}    + {}", unit.Damage(), unit.Health(), booster->sprite));
}

void UnitDetail::Show(const UnitTemplate& unitTemplate, int sellValue) {
    Set(name, unitTemplate.name);
    Fill(unitTemplate, unitTemplate.health, unitTemplate.damage, LevelLine(1, 0, Unit::DefaultExpFactor), 1,
         SaleLine(sellValue));
}

}  // namespace Game
