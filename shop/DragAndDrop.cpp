#include "shop/DragAndDrop.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "shop/Booster.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"

platform::Ref<DragAndDrop> DragAndDrop::picked;

void DragAndDrop::Awake() {
    const std::vector<Slot*> found = gameObject().engine().FindObjectsOfType<Slot>();
    slots.assign(found.begin(), found.end());
}

void DragAndDrop::OnDestroy() {
    if (picked.Get() == this) {
        HideMarks();
        picked = nullptr;
    }
}

std::vector<Slot*> DragAndDrop::PlayerSlots() const {
    std::vector<Slot*> found;
    for (const auto& ref : slots)
        if (Slot* slot = ref.Get(); slot && slot->type == Slot::Type::Player) found.push_back(slot);
    return found;
}

void DragAndDrop::Unpick() {
    if (DragAndDrop* held = picked.Get()) held->HideMarks();
    picked = nullptr;
}

void DragAndDrop::OnPointerDown() {
    dragging = true;
    moved = false;
    pressedAt = gameObject().engine().input.PointerPosition();
    ShowMarks();
}

void DragAndDrop::ShowMarks() {
    auto* unit = UnitIn(slotable.Get());
    if (!unit) return;  // a booster shows its marks while it moves instead

    Slot* own = currentSlot.Get();
    for (Slot* slot : PlayerSlots()) {
        DragAndDrop* holder = slot->dragAndDrop.Get();
        if (!holder || !holder->slotable || holder == this) slot->ShowArrow(slot == own);
    }
    // No coins are asked while marking: an offer the player cannot afford still shows its arrows.
    for (Slot* slot : PlayerSlots()) {
        if (slot == own) continue;
        auto* other = UnitIn(slot->Content());
        if (other && other->creationInfo->unitTemplate == unit->creationInfo->unitTemplate) slot->ShowArrowMerge();
    }
}

void DragAndDrop::HideMarks() {
    for (Slot* slot : PlayerSlots()) {
        slot->HideArrow();
        slot->HideBoosterMark();
    }
    for (const auto& ref : slots)
        if (Slot* slot = ref.Get()) slot->ShowHover(false);
}

void DragAndDrop::Update() {
    if (dragging) Drag();
}

platform::Vec3 DragAndDrop::PointerWorld() const {
    const platform::Vec2 screen = gameObject().engine().input.PointerPosition();
    const platform::Camera* camera = platform::Camera::Main();
    platform::Vec3 world = camera ? camera->ScreenToWorld(screen) : platform::Vec3(screen);
    world.z = 0;
    return world;
}

void DragAndDrop::Drag() {
    if (!moved) {
        const platform::Vec2 d = gameObject().engine().input.PointerPosition() - pressedAt;
        // Still a tap, as the input counts taps: the thing stays put.
        if (d.x * d.x + d.y * d.y <= platform::Input::TapSlop * platform::Input::TapSlop) return;
        moved = true;
        Unpick();  // a drag puts down what a tap picked up, this thing too
        ShowMarks();
    }
    const platform::Vec3 point = PointerWorld();
    gameObject().SetPosition(point + lift);
    for (const auto& ref : slots)
        if (Slot* slot = ref.Get()) slot->ShowHover(slot->type != Slot::Type::Shop && slot->IsNear(point));
    if (!BoosterIn(slotable.Get())) return;
    for (Slot* slot : PlayerSlots())
        if (slot->Content()) slot->ShowBoosterMark(slot->IsNear(point));
}

void DragAndDrop::OnPointerUp() {
    HideMarks();
    const bool wasDrag = moved;
    dragging = false;
    moved = false;
    if (!wasDrag) {
        Tap();
        return;
    }

    const platform::Vec3 point = PointerWorld();
    // Copied: a drop may create or destroy objects, never slots, but the walk must not depend on it.
    const auto walk = slots;
    for (const auto& ref : walk) {
        Slot* slot = ref.Get();
        // CanReceive has side effects, so it is asked only where the drop area holds the pointer.
        if (!slot || !slot->IsNear(point)) continue;
        if (!slot->CanReceive(*this)) continue;
        slot->Receive(*this);
        break;
    }
    if (Slot* slot = currentSlot.Get()) gameObject().SetPosition(slot->gameObject().Position());
}

void DragAndDrop::Tap() {
    DragAndDrop* held = picked.Get();
    if (held && held != this) {
        // This thing's cell is where the picked-up one goes; if it may not go there, this one is
        // picked up instead. Tapping one team unit after another only looks at them: team units
        // swap and merge by dragging.
        Unpick();
        Slot* slot = currentSlot.Get();
        const Slot* from = held->currentSlot.Get();
        const bool teamOnTeam = slot && from && slot->type == Slot::Type::Player && from->type == Slot::Type::Player;
        if (slot && !teamOnTeam && held->DropOn(*slot)) return;
    }
    if (held == this) {
        Unpick();  // a second tap puts it down again
        return;
    }
    picked = this;
    ShowMarks();
}

bool DragAndDrop::DropOn(Slot& slot) {
    if (picked.Get() == this) Unpick();
    if (!slot.CanReceive(*this)) return false;
    slot.Receive(*this);
    if (Slot* own = currentSlot.Get()) gameObject().SetPosition(own->gameObject().Position());
    return true;
}

void SlotTapTarget::OnPointerUp() {
    auto* slot = GetComponent<Slot>();
    const platform::Camera* camera = platform::Camera::Main();
    const platform::Vec2 screen = gameObject().engine().input.PointerPosition();
    platform::Vec3 at = camera ? camera->ScreenToWorld(screen) : platform::Vec3(screen);
    at.z = 0;
    if (DragAndDrop* held = DragAndDrop::picked.Get()) {
        if (slot && slot->IsNear(at)) held->DropOn(*slot);
        DragAndDrop::Unpick();
        return;
    }
    if (auto* selected = Selectable::selectedUnit.Get())
        if (!gameObject().engine().input.IsPointerOverScreenControl()) selected->Unselect();
}
