#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A projectile that flies on an arc from where it was placed to the x of its end point and then
// removes itself. The arc returns to the start height: only the end point's x is used.
class Missile : public platform::Component {
public:
    float duration = 0.5f;  // flight time, seconds of scaled time
    float peakHigh = 1;     // height of the arc's top above the start point

    void Execute(platform::Vec3 endPosition);

    platform::Vec3 StartPosition() const { return startPosition_; }

private:
    platform::Routine Flight(platform::Vec3 endPosition);

    platform::Vec3 startPosition_;
};
