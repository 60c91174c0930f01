#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

// The hint finger of the battle screen. Shown until it is dismissed once, then never again.
class TutorialFinger : public platform::Component {
public:
    static constexpr const char* UsedKey = "TutorialFingerUsed";
    bool wiggles = false;  // the look: it grows and shrinks to draw the eye (the scene's look turns it on)

    void Start() override;
    void WiggleAnimation();
    // Stops the wiggle, remembers the dismissal and removes the finger.
    void HideFinger();

private:
    platform::RoutineHandle repeat;
};
