#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace Game {

// Holds the run's highest tier on offer. The main menu sets it back to 1; the tier schedule raises it.
class TierController : public platform::Component {
public:
    static inline std::int32_t maxTier = 1;
};

}  // namespace Game
