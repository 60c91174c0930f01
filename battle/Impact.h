#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// The camera shake of a blow. Sits on the main camera.
class Impact : public platform::Component {
public:
    // As authored (0 to 1); scaled on creation to the radius unit of one shake step.
    explicit Impact(float authoredForce = 0.5f) : force_(authoredForce) {}

    void Awake() override { force_ *= 0.05f; }

    void Execute();
    // Twenty steps of 0.025 s with a shrinking radius, then back to the rest position. A shake that
    // starts while another runs takes over its rest position, so overlapping shakes never leave the
    // camera off its place.
    platform::Routine ExecuteRoutine();

    float Force() const { return force_; }

private:
    float force_;
    platform::Vec3 rest_;
    int running_ = 0;
};
