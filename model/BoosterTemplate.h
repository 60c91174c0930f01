#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/EnumNames.h"
#include "model/ITemplate.h"
#include "model/Skill.h"

// An item a unit can carry, as authored. A catalogue record shared by every carrier.
class BoosterTemplate : public ITemplate {
public:
    enum class Type : std::int32_t {
        None = 0,
        Armor = 1,
        Weapon = 2,
        Splash = 3,
        ExtraLife = 4,
    };

    std::string name;
    std::string sprite;  // picture name, an emoji
    std::int32_t tier = 0;
    Type type = Type::None;
    std::int32_t value = 0;  // strength of Armor and Weapon
    bool disposable = false;
    std::string description;
    Skill skill;
};

inline constexpr std::array<EnumEntry<BoosterTemplate::Type>, 5> BoosterTypeNames{{
    {"None", BoosterTemplate::Type::None},
    {"Armor", BoosterTemplate::Type::Armor},
    {"Weapon", BoosterTemplate::Type::Weapon},
    {"Splash", BoosterTemplate::Type::Splash},
    {"ExtraLife", BoosterTemplate::Type::ExtraLife},
}};

constexpr std::string_view ToString(BoosterTemplate::Type value) { return NameIn(BoosterTypeNames, value); }
