#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shop/ISlotable.h"

class Slot;

// Picks up one content with the pointer and drops it on a slot. Also the holder that slots refer to:
// it carries the content (`slotable`) and knows the slot it belongs to (`currentSlot`).
class DragAndDrop : public platform::Component {
public:
    // Every active slot present when this holder was made, in the engine's order. The shop creates
    // all cells before any content, so none is missing.
    std::vector<platform::Ref<Slot>> slots;
    platform::Ref<ISlotable> slotable;
    platform::Ref<Slot> currentSlot;

    void Awake() override;
    void OnPointerDown() override;
    void Update() override;
    void OnPointerUp() override;

    bool IsDragging() const { return dragging; }
    // The team cells among `slots`, evaluated afresh.
    std::vector<Slot*> PlayerSlots() const;

private:
    void Drag();
    platform::Vec3 PointerWorld() const;

    bool dragging = false;
};
