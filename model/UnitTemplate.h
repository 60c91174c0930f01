#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/ITemplate.h"
#include "model/Skill.h"

// One kind of unit, as authored. A catalogue record: units refer to it, never copy it.
class UnitTemplate : public ITemplate {
public:
    std::string name;
    std::string sprite;  // picture name, an emoji
    std::string description;
    std::int32_t tier = 0;
    std::int32_t desiredOrder = 0;  // enemy team sort key, smallest at the front
    std::int32_t health = 0;
    std::int32_t damage = 0;
    std::vector<Skill> skills;  // one per level
};
