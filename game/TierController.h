#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace Game {

// Raises the run's highest tier on offer (Storage::RunState::maxTier) on the turns of its schedule,
// and the shop shows the tier pop-up on each rise.
class TierController : public platform::Component {
public:
    // A turn number of the schedule and the picture its pop-up shows.
    struct TimeSpritePair {
        std::int32_t time = 0;
        std::string sprite;
    };

    platform::Ref<platform::GameObject> popup;  // hidden in the authored scene; closes itself
    platform::Ref<platform::Image> tierImage;
    platform::Ref<platform::TextLabel> turnLabel;  // authored as a format with {0} for the turn
    platform::Ref<platform::TextLabel> tierLabel;  // authored as a format with {0} for the new tier
    // The schedule: on each listed turn the tier rises by one; a turn listed k times raises it by k.
    std::vector<TimeSpritePair> timeSpritePairs;

    // Once per shop turn, after the opening roll.
    void TryShowPopup();
};

}  // namespace Game
