#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

Vec2 ScrollRect::MaxScroll() const {
    return {horizontal ? std::max(0.f, contentSize.x - size.x) : 0.f, vertical ? std::max(0.f, contentSize.y - size.y) : 0.f};
}

void ScrollRect::SetScroll(Vec2 scroll) {
    const Vec2 most = MaxScroll();
    scroll_ = {std::clamp(scroll.x, 0.f, most.x), std::clamp(scroll.y, 0.f, most.y)};
    // Before Start the content's authored place is not known yet: moving it now would make Start
    // take the moved place for it.
    if (started_) Place();
}

void ScrollRect::Start() {
    if (auto* moved = content.Get()) home_ = moved->localPosition.XY();
    started_ = true;
    Place();
}

bool ScrollRect::Holds(const ScreenControl* control) const {
    if (!control) return false;
    for (const GameObject* o = &control->gameObject(); o; o = o->Parent())
        if (o == &gameObject()) return true;
    return false;
}

void ScrollRect::Update() {
    const Input& input = gameObject().engine().input;
    // The drag: the content follows the pointer once the press has wandered off the tap.
    if (input.PointerHeld() && Holds(input.PressedControl())) {
        if (!scrollAtPress_) {
            scrollAtPress_ = scroll_;
            dragging_ = false;
        }
        const Vec2 moved = input.PointerPosition() - input.PressPosition();
        if (moved.Length() > Input::TapSlop) dragging_ = true;
        if (dragging_) SetScroll({scrollAtPress_->x - moved.x, scrollAtPress_->y + moved.y});
    } else {
        scrollAtPress_.reset();
        dragging_ = false;
    }
    // The wheel, over the viewport and not under a pop-up. Turned up, it goes back toward the start;
    // a sideways wheel moves along x.
    const Vec2 wheel = input.ScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && Contains(input.PointerPosition()) &&
        Holds(input.ControlAt(input.PointerPosition()))) {
        const float along = horizontal && !vertical ? wheel.x - wheel.y : wheel.x;
        SetScroll({scroll_.x + along * wheelStep, scroll_.y - wheel.y * wheelStep});
    }
    // Content that grows or shrinks keeps within its bounds.
    SetScroll(scroll_);
}

void ScrollRect::Place() {
    GameObject* moved = content.Get();
    if (!moved) return;
    // Content that fits stays where it was authored; larger content starts at the viewport's start.
    Vec2 at = home_;
    if (horizontal && contentSize.x > size.x) at.x = home_.x + (contentSize.x - size.x) / 2 - scroll_.x;
    if (vertical && contentSize.y > size.y) at.y = home_.y - (contentSize.y - size.y) / 2 + scroll_.y;
    moved->localPosition = Vec3(at.x, at.y, moved->localPosition.z);
}

}  // namespace platform
