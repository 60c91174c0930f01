#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace backend {

// How an object with an Animator looks at a moment after its last trigger. Offsets are in look
// units: one world unit in the world, kLookUnitPixels logical pixels on a canvas.
struct Look {
    platform::Vec2 offset;
    float scale = 1;
    float rotation = 0;  // degrees, counter-clockwise
    float alpha = 1;
    platform::Color tint;
};

inline constexpr float kLookUnitPixels = 72;

// The look `age` seconds (scaled time) after `trigger` fired. Known triggers have their own short
// animation; any other name gets a small pulse. Past its end an animation rests, except the falls,
// which hold their last pose until the object goes.
Look LookAfterTrigger(std::string_view trigger, double age);

// The colours the looks tint towards, one for each look that tints: what a painter may make ready
// before the first flash. Every tint a look shows is a step from white towards one of them.
std::vector<platform::Color> LookTints();

}  // namespace backend
