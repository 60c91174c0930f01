#pragma once

#include "platform/Clock.h"

namespace platform {

// Runs every live tween once per frame (scaled or unscaled time, per tween).
class TweenRunner {
public:
    void Tick(const Clock& clock);
    void Clear();
};

}  // namespace platform
