#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

// The frozen flag of a shop offer with its frost look. Frozen offers survive rolls and the battle.
class Freezable : public platform::Component {
public:
    platform::Ref<platform::GameObject> frozenAura;
    bool isFrozen = false;

    bool IsFrozen() const { return isFrozen; }
    // Writing the same value again repeats every step, the button refresh included.
    void SetIsFrozen(bool value);
};
