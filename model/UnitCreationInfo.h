#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/UnitModifier.h"

class UnitTemplate;
class BoosterTemplate;

// The lasting description of one unit. The shop unit, the carried team and the battle unit built from
// it share one record (std::shared_ptr), so what the shop records is what the battle reads.
struct UnitCreationInfo {
    UnitTemplate* unitTemplate = nullptr;
    // Oldest first. Absent (not just empty) for enemy units and placeholders.
    std::optional<std::vector<UnitModifier>> unitModifiers;
    BoosterTemplate* boosterTemplate = nullptr;
    std::int32_t totalExp = 0;
    bool belongsToPlayer = false;

    // Everything empty and no modifier list at all.
    UnitCreationInfo() = default;
    // A missing modifier list becomes an empty one.
    UnitCreationInfo(UnitTemplate* unitTemplate_, BoosterTemplate* boosterTemplate_, bool belongsToPlayer_,
                     std::int32_t totalExp_, std::optional<std::vector<UnitModifier>> unitModifiers_ = std::nullopt);

    // Appends a modifier, creating the list if the record has none.
    void AddModifier(const UnitModifier& modifier);
    // Removes the modifiers that last one battle (isPerma false); the permanent ones keep their order.
    void RemoveOneBattleModifiers();

    // Sums over the list; 0 without one.
    std::int32_t ModifiersHealth() const;
    std::int32_t ModifiersDamage() const;
    // What a unit built from the record starts with: the template's stats and every modifier.
    // 0 without a template.
    std::int32_t StartHealth() const;
    std::int32_t StartDamage() const;

    // Readable one-line form for logs, e.g.
    // "UnitCreationInfo(unitTemplate: Mage, boosterTemplate: none, totalExp: 0, belongsToPlayer: false, unitModifiers: none)".
    std::string ToString() const;
};

// Shorthand for the shared record.
template <class... Args>
std::shared_ptr<UnitCreationInfo> MakeCreationInfo(Args&&... args) {
    return std::make_shared<UnitCreationInfo>(std::forward<Args>(args)...);
}
