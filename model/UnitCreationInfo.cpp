/*
 * Keeps a unit's modifier list and derives its starting stats from it. The template is left
 * untouched: sums are recomputed from the list on each call, so adding or removing a modifier
 * shows in the next StartHealth or StartDamage.
 */
#include "model/UnitCreationInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "model/BoosterTemplate.h"
#include "model/Numbers.h"
#include "model/UnitTemplate.h"

// This constructor cannot leave the list absent; only default construction does.
UnitCreationInfo::UnitCreationInfo(UnitTemplate* unitTemplate_, BoosterTemplate* boosterTemplate_, bool belongsToPlayer_,
                                   std::int32_t totalExp_, std::optional<std::vector<UnitModifier>> unitModifiers_)
    : unitTemplate(unitTemplate_),
      unitModifiers(unitModifiers_ ? std::move(unitModifiers_) : std::vector<UnitModifier>{}),
      boosterTemplate(boosterTemplate_),
      totalExp(totalExp_),
      belongsToPlayer(belongsToPlayer_) {}

void UnitCreationInfo::AddModifier(const UnitModifier& modifier) {
    if (!unitModifiers) unitModifiers.emplace();
    unitModifiers->push_back(modifier);
}

void UnitCreationInfo::RemoveOneBattleModifiers() {
    if (unitModifiers) std::erase_if(*unitModifiers, [](const UnitModifier& m) { return !m.isPerma; });
}

// Adding in 64 bits keeps the running total exact: 2000000000, 2000000000 and -2000000000 give
// 2000000000, though the first two together exceed 32 bits.
std::int32_t UnitCreationInfo::ModifiersHealth() const {
    std::int64_t sum = 0;
    if (unitModifiers)
        for (const auto& m : *unitModifiers) sum += m.health;
    return SaturateToInt(sum);
}

std::int32_t UnitCreationInfo::ModifiersDamage() const {
    std::int64_t sum = 0;
    if (unitModifiers)
        for (const auto& m : *unitModifiers) sum += m.damage;
    return SaturateToInt(sum);
}

std::string UnitCreationInfo::ToString() const {
    std::string modifiers = "none";
    if (unitModifiers) {
        modifiers = "[";
        for (std::size_t i = 0; i < unitModifiers->size(); ++i) {
            const auto& m = (*unitModifiers)[i];
            if (i > 0) modifiers += ", ";
            // Damage comes before health and the sign is always shown: damage 2, health -1,
            // permanent prints "+2/-1 perma".
            modifiers += fmt::format("{:+}/{:+}{}", m.damage, m.health, m.isPerma ? " perma" : "");
        }
        modifiers += "]";
    }
    return fmt::format("UnitCreationInfo(unitTemplate: {}, boosterTemplate: {}, totalExp: {}, belongsToPlayer: {}, unitModifiers: {})",
                       unitTemplate ? unitTemplate->name : "none", boosterTemplate ? boosterTemplate->name : "none",
                       totalExp, belongsToPlayer, modifiers);
}

// A template health of 3 with modifiers +2 and -1 gives 4. The result may be 0 or negative, which
// Unit::SetHealth treats as a fall.
std::int32_t UnitCreationInfo::StartHealth() const {
    return unitTemplate ? SaturatingAdd(unitTemplate->health, ModifiersHealth()) : 0;
}

std::int32_t UnitCreationInfo::StartDamage() const {
    return unitTemplate ? SaturatingAdd(unitTemplate->damage, ModifiersDamage()) : 0;
}
