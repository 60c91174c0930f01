/*
 * Turns the pointer, key and scroll input queued between ticks into this tick's state and into
 * calls on components. Dispatch empties the queues and replays the pointer events in order. A
 * press goes to a screen control if ControlAt finds one, and to the press areas of the world only
 * if it finds none. What a press began on is kept until its release, so the release reaches the
 * same target wherever the pointer ends up. Dispatch also stores the engine that the hit tests ask
 * for their lists, so ControlAt finds nothing before the first dispatch.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace platform {

namespace {
// Points on the edge count as inside. The absolute values keep a mirrored object hittable: size
// 100 by 40 at scale -1, 1 still gives half sizes of 50 and 20.
bool InBox(Vec2 point, Vec3 centre, Vec2 size, Vec3 scale) {
    const float halfW = std::abs(size.x * scale.x) / 2, halfH = std::abs(size.y * scale.y) / 2;
    return std::abs(point.x - centre.x) <= halfW && std::abs(point.y - centre.y) <= halfH;
}
}  // namespace

bool PressArea::Contains(Vec2 world) const {
    return InBox(world, gameObject().Position(), size, gameObject().LossyScale());
}

bool ScreenControl::Contains(Vec2 screen) const {
    // A cover contains every point, so the release test in Dispatch also passes for it anywhere on
    // the screen.
    if (coversScreen) return true;
    return InBox(screen, gameObject().Position(), size, gameObject().LossyScale());
}

// Only a Canvas on the topmost ancestor counts; one placed lower in the tree is ignored, and a
// root without one sorts as 0.
int ScreenControl::SortingOrder() const {
    const GameObject* root = &gameObject();
    while (root->Parent()) root = root->Parent();
    const auto* canvas = root->GetComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

namespace {
// The scope counts as inside itself. A null scope holds nothing, so a cover without a parent
// exempts no control.
bool Inside(const GameObject& object, const GameObject* scope) {
    if (!scope) return false;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == scope) return true;
    return false;
}
}  // namespace

ScreenControl* Input::ControlAt(Vec2 screen) const {
    if (!engine_) return nullptr;
    const auto controls = engine_->ScreenControls();
    // The topmost cover has to be known before any control is judged, hence two passes over the
    // list.
    ScreenControl* cover = nullptr;
    for (auto* control : controls)
        if (control->coversScreen && (!cover || control->SortingOrder() >= cover->SortingOrder())) cover = control;
    const GameObject* popUp = cover ? cover->gameObject().Parent() : nullptr;
    ScreenControl* top = nullptr;
    for (auto* control : controls) {
        if (control->coversScreen || !control->Contains(screen)) continue;
        // With a cover at order 5, a control elsewhere at order 5 is passed over, while one at
        // order 6 or one under the cover's parent can still win.
        if (cover && cover->coversControls && control->SortingOrder() <= cover->SortingOrder() &&
            !Inside(control->gameObject(), popUp))
            continue;
        // Later controls draw over earlier ones on the same canvas order.
        if (!top || control->SortingOrder() >= top->SortingOrder()) top = control;
    }
    return top ? top : cover;
}

GameObject* Input::PressAreaAt(Vec2 screen) const {
    const Camera* camera = Camera::Main();
    // Without a main camera the screen point is used as the world point unchanged.
    const Vec2 world = camera ? camera->ScreenToWorld(screen).XY() : screen;
    GameObject* top = nullptr;
    for (auto* area : engine_->PressAreas())
        if (area->Contains(world)) top = &area->gameObject();
    return top;
}

// The search starts at the control itself and climbs to the root; a scroller that is inactive or
// disabled does not count.
bool Input::Scrolls(const ScreenControl& control) {
    for (const GameObject* o = &control.gameObject(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* s = c->As<const ScreenControl>(); s && s->scrollsChildren && s->IsActiveAndEnabled())
                return true;
    return false;
}

bool Input::IsPointerOverScreenControl() const { return ControlAt(pointer_) != nullptr; }

void Input::Dispatch(Engine& engine) {
    engine_ = &engine;
    keysThisFrame_ = std::move(queuedKeys_);
    queuedKeys_.clear();
    // Handlers run inside the loop below, so it walks a local list: an event queued by a handler
    // waits for the next dispatch.
    auto events = std::move(queued_);
    queued_.clear();
    tapped_ = false;
    longPressed_.reset();
    scroll_ = queuedScroll_;
    queuedScroll_ = {};
    const double now = engine.clock.UnscaledTime();
    pointerEvents_ += events.size();
    for (const auto& event : events) {
        pointer_ = event.position;
        // Distance is taken from where the press began, and the flag never recovers during a
        // press: going from x 100 to 130 and back to 105 stays a drag, as 30 exceeds the slop of
        // 24.
        if (worldPress_ && (pointer_ - worldPress_->at).Length() > TapSlop) worldPress_->still = false;
        if (held_ && (pointer_ - pressAt_).Length() > TapSlop) pressStill_ = false;
        switch (event.kind) {
            case PointerEvent::Kind::Move: break;
            case PointerEvent::Kind::Down: {
                held_ = true;
                pressAt_ = pointer_;
                pressStill_ = true;
                worldPress_.reset();
                if (auto* control = ControlAt(pointer_)) {
                    // Recorded even when the control is not interactable, so a disabled button
                    // still keeps the press from the world behind it.
                    pressedControl_ = control;
                    if (control->interactable) control->OnPointerDown();
                } else {
                    worldPress_ = WorldPress{pointer_, now};
                    if (auto* object = PressAreaAt(pointer_)) {
                        pressedObject_ = object;
                        for (const auto& c : object->Components())
                            if (c->IsActiveAndEnabled()) c->OnPointerDown();
                    }
                }
                break;
            }
            case PointerEvent::Kind::Up: {
                held_ = false;
                if (worldPress_ && worldPress_->still && !worldPress_->long_) tapped_ = true;
                worldPress_.reset();
                if (auto* control = pressedControl_.Get()) {
                    // Cleared before the callbacks, so a handler that asks for PressedControl sees
                    // the press as over.
                    pressedControl_ = nullptr;
                    if (control->interactable) {
                        control->OnPointerUp();
                        // A press that scrolled what it lies in was a drag, not a click.
                        const bool dragged = !pressStill_ && Scrolls(*control);
                        // OnPointerUp may have switched the control off, so its state is read
                        // again before the click.
                        if (!dragged && control->IsActiveAndEnabled() && control->Contains(pointer_))
                            control->OnPointerClick();
                    }
                }
                if (auto* object = pressedObject_.Get()) {
                    pressedObject_ = nullptr;
                    for (const auto& c : object->Components())
                        if (c->IsActiveAndEnabled()) c->OnPointerUp();
                }
                break;
            }
        }
    }
    // A still press turns long once it has been held long enough, whether or not the pointer moved
    // this frame.
    if (worldPress_ && worldPress_->still && !worldPress_->long_ && now - worldPress_->since >= LongPressSeconds) {
        // Marks the press as spent: it is reported once, and its later release is no tap. A press
        // begun at 10.0 is reported by the first dispatch at 10.5 or after, with its starting
        // point.
        worldPress_->long_ = true;
        longPressed_ = worldPress_->at;
    }
}

}  // namespace platform
