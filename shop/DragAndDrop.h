#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shop/ISlotable.h"

class Slot;

// Picks up one content with the pointer and drops it on a slot. Also the holder that slots refer to:
// it carries the content (`slotable`) and knows the slot it belongs to (`currentSlot`).
//
// A press that ends where it began is a tap, not a drag: it picks the content up (`picked`), and
// the next tap on a slot, or on a content in one, drops it there as a drag would.
class DragAndDrop : public platform::Component {
public:
    // The holder a tap picked up; none when nothing is.
    static platform::Ref<DragAndDrop> picked;

    // Every active slot present when this holder was made, in the engine's order. The shop creates
    // all cells before any content, so none is missing.
    std::vector<platform::Ref<Slot>> slots;
    platform::Ref<ISlotable> slotable;
    platform::Ref<Slot> currentSlot;
    // A held thing rides this far above the pointer (world units), so the finger does not hide it;
    // the drop is still decided where the pointer is.
    platform::Vec3 lift{};

    void Awake() override;
    void OnPointerDown() override;
    void Update() override;
    bool Resting() const override { return !dragging; }
    void OnPointerUp() override;
    void OnDestroy() override;

    bool IsDragging() const { return dragging; }
    // The team cells among `slots`, evaluated afresh.
    std::vector<Slot*> PlayerSlots() const;

    // Drops this holder on `slot` as a release over it would; false when the slot refuses it.
    bool DropOn(Slot& slot);
    // Puts down what a tap picked up, if anything.
    static void Unpick();

private:
    void Drag();
    void Tap();
    void ShowMarks();
    void HideMarks();
    platform::Vec3 PointerWorld() const;

    bool dragging = false;
    bool moved = false;
    platform::Vec2 pressedAt;
};

// On a slot: a tap there drops what a tap picked up; with nothing picked up it clears the
// selection, as the table around it does.
class SlotTapTarget : public platform::Component {
public:
    void OnPointerUp() override;
};
