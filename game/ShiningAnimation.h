#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

// The shine that sweeps over a highlighted button, with a pulse of the button between sweeps.
class ShiningAnimation : public platform::Component {
public:
    platform::Ref<platform::GameObject> shining;  // the stripe, a child of the button
    float shiningMinPosX = -260;
    float shiningMaxPosX = 260;
    bool startIfVideoAvailable = true;

    void StartAnimation();
    void StopAnimation();
    bool AnimationStarted() const { return animationStarted; }

private:
    platform::Routine Intro();
    platform::Routine Loop();
    void Pulse();
    void Sweep();

    bool animationStarted = false;
};
