#pragma once

#include <cstdint>

#include "model/Skill.h"
#include "model/Numbers.h"

// One recorded change of damage and health, permanent or for the next battle only.
struct UnitModifier {
    std::int32_t damage = 0;
    std::int32_t health = 0;
    bool isPerma = false;

    UnitModifier() = default;
    UnitModifier(std::int32_t damage_, std::int32_t health_, bool isPerma_)
        : damage(damage_), health(health_), isPerma(isPerma_) {}
    // The skill's changes scaled by its factor, truncated toward zero.
    explicit UnitModifier(const Skill& skill)
        : damage(TruncateToInt(skill.damageChange * skill.factor)),
          health(TruncateToInt(skill.factor * skill.healthChange)),
          isPerma(skill.isPerma) {}

    friend bool operator==(const UnitModifier&, const UnitModifier&) = default;
};
