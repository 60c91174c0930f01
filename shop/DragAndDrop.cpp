#include "shop/DragAndDrop.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "shop/MenuUnit.h"
#include "shop/Booster.h"
#include "shop/Slot.h"

void DragAndDrop::Awake() {
    slots.clear();
    for (Slot* slot : gameObject().engine().FindObjectsOfType<Slot>()) slots.emplace_back(slot);
}

std::vector<Slot*> DragAndDrop::PlayerSlots() const {
    std::vector<Slot*> found;
    for (const auto& ref : slots)
        if (Slot* slot = ref.Get(); slot && slot->type == Slot::Type::Player) found.push_back(slot);
    return found;
}

void DragAndDrop::OnPointerDown() {
    dragging = true;
    auto* unit = dynamic_cast<MenuUnit*>(slotable.Get());
    if (!unit) return;  // a booster shows its marks while it moves instead

    Slot* own = currentSlot.Get();
    for (Slot* slot : PlayerSlots()) {
        DragAndDrop* holder = slot->dragAndDrop.Get();
        if (!holder || !holder->slotable || holder == this) slot->ShowArrow(slot == own);
    }
    // No coins are asked while marking: an offer the player cannot afford still shows its arrows.
    for (Slot* slot : PlayerSlots()) {
        if (slot == own) continue;
        auto* other = dynamic_cast<MenuUnit*>(slot->Content());
        if (other && other->creationInfo->unitTemplate == unit->creationInfo->unitTemplate) slot->ShowArrowMerge();
    }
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
    gameObject().SetPosition(PointerWorld());
    if (!dynamic_cast<Booster*>(slotable.Get())) return;
    const platform::Vec3 position = gameObject().Position();
    for (Slot* slot : PlayerSlots())
        if (slot->Content()) slot->ShowBoosterMark(slot->IsNear(position));
}

void DragAndDrop::OnPointerUp() {
    for (Slot* slot : PlayerSlots()) {
        slot->HideArrow();
        slot->HideBoosterMark();
    }
    dragging = false;

    const platform::Vec3 position = gameObject().Position();
    // Copied: a drop may create or destroy objects, never slots, but the walk must not depend on it.
    const auto walk = slots;
    for (const auto& ref : walk) {
        Slot* slot = ref.Get();
        // CanReceive has side effects, so it is asked only where the drop circle contains the holder.
        if (!slot || !slot->IsNear(position)) continue;
        if (!slot->CanReceive(*this)) continue;
        slot->Receive(*this);
        break;
    }
    if (Slot* slot = currentSlot.Get()) gameObject().SetPosition(slot->gameObject().Position());
}
