#pragma once

#include "platform/Component.h"

// Grows a short-lived object to 1.5 times, shrinks it back to 1, keeps it a second and removes it
// (with Reduce motion it only keeps it a second).
// Floating numbers and similar blueprints carry it; no code starts it.
class Appearance : public platform::Component {
public:
    void Start() override;

private:
    platform::Routine Animate();
};
