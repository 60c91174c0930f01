#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

namespace Game {

// The badge on a unit or booster: a die face while it is an offer, a level badge with the experience
// bar once it is a team or battle unit. Both show its tier.
class TierView : public platform::Component {
public:
    // Authored. expBar and lvlIcon are optional: boosters have neither.
    platform::Ref<platform::GameObject> expBar;
    platform::Ref<platform::Sprite> lvlIcon;
    platform::Ref<platform::Sprite> diceIcon;
    std::vector<std::string> lvlIcons;   // entry k for tier k + 1
    std::vector<std::string> diceIcons;  // entry k for tier k + 1

    std::int32_t Tier() const { return tier; }
    // A tier without an authored picture shows none.
    void SetTier(std::int32_t value);

    void ChangeIconToDice();
    void ChangeIconToLvl();

private:
    std::int32_t tier = 0;
};

}  // namespace Game
