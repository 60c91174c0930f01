#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class Master;

// "Tap for the next turn", shown where the player looks while the first battle of a run waits for
// its first turn. A player who has ever used auto-play (the hint finger remembers it) is not told.
class TurnHint : public platform::Component {
public:
    platform::Ref<Master> master;
    platform::Ref<platform::GameObject> hint;  // what shows and hides

    void Update() override;
    bool Resting() const override;
    // Whether the hint is wanted at this moment.
    bool Wanted() const;
};
