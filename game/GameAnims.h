#pragma once

#include <functional>

#include "platform/Blueprint.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/TextLabel.h"

// Small text animations other screens call.
class GameAnims {
public:
    // Counts the number shown in `textLabel` (or, when that is null, `richLabel`) from `oldValue`
    // towards `newValue`, one step per frame of the current time step, stopping at the fraction
    // `lerpEndValue` of the way, then writes `newValue` exactly and runs `callback`.
    // `roundValue` is not used. Needs a positive time step.
    static void lerpTextLabel(platform::TextLabel* textLabel, double oldValue, double newValue, int roundValue,
                              std::function<void()> callback, float lerpEndValue, platform::TextLabel* richLabel);

    // Flies a copy of `blueprint` under `parent` from `startPos` to `endPos` (local to `parent`) in
    // `time` seconds, then bumps `gemBar` and runs `callback`.
    static void moveLabelAnimation(const platform::Blueprint<platform::TextLabel>& blueprint,
                                   platform::GameObject* parent, platform::GameObject* gemBar,
                                   platform::Vec3 startPos, platform::Vec3 endPos, float time,
                                   std::function<void()> callback);

    static double lerp(double a, double b, double f) { return (b - a) * f + a; }
};
