#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class Master;

// "Tap for the next turn", shown where the player looks while the first battle of a run waits for
// its first turn. A player who has ever used auto-play (the hint finger remembers it) is not told.
// One lesson at a time: the auto-play finger's look waits until the first turn has been played.
class TurnHint : public platform::Component {
public:
    platform::Ref<Master> master;
    platform::Ref<platform::GameObject> hint;    // what shows and hides
    platform::Ref<platform::GameObject> finger;  // the look of the auto-play finger, held back meanwhile

    void Update() override;
    bool Resting() const override;
    // Whether the hint is wanted at this moment.
    bool Wanted() const;
    // Whether this battle still has the hint to give: until then the finger waits.
    bool Pending() const;
};
