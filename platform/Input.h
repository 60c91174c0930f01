#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Engine;
class GameObject;

enum class Key { Z, Escape, Space, Enter, F12 };

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;  // logical screen units, origin bottom-left, y up
};

// A world-space area that receives presses: the engine calls OnPointerDown on every component
// of its object when a press begins inside it, and OnPointerUp on the same object when it ends.
class PressArea : public Component {
public:
    Vec2 size{1, 1};  // centred on the object, scaled by its world scale
    bool Contains(Vec2 world) const;
};

// Marks a root whose subtree is laid out in logical screen units instead of the world.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// A screen element that takes the pointer (buttons, toggles, panels that block presses).
// It gets OnPointerDown when pressed, OnPointerUp on release, and OnPointerClick when the
// release is over the element the press began on.
class ScreenControl : public Component {
public:
    Vec2 size{100, 40};  // centred on the object, in screen units at scale 1
    bool interactable = true;
    // Behind a pop-up: takes every press on the screen, whatever its size, except those on controls
    // inside its parent (the pop-up) and on canvases sorted above it. The topmost such control wins.
    bool coversScreen = false;
    // With coversScreen: false for a notice that keeps presses off the world under it but lets
    // every control take its own (the battle button pressed while a banner shows).
    bool coversControls = true;
    // Scrolls what lies inside it: a press on it, or on a control inside it, that wanders further
    // than Input::TapSlop is a drag and gives no click.
    bool scrollsChildren = false;
    virtual void OnPointerClick() {}
    bool Contains(Vec2 screen) const;
    int SortingOrder() const;  // of the canvas it sits under
};

// Pointer, touch and key state for the current tick. The backend queues what happened since
// the last frame; the engine dispatches it at the start of the frame's first tick.
//
// A press that begins on no screen control is a press on the world. Held still for
// LongPressSeconds of real time it becomes a long press; released before that, still, it is a tap.
// A press on a control, a drag and a long press are never taps, so what answers taps (the battle's
// next turn) never answers a button, a drag or a long press.
class Input {
public:
    static constexpr double LongPressSeconds = 0.5;
    static constexpr float TapSlop = 24;  // logical units the pointer may wander and still tap


    void QueuePointer(PointerEvent event) { queued_.push_back(event); }
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    // Wheel or two-finger scroll since the last frame, in notches: y > 0 away from the player (the
    // wheel turned up), x > 0 to the right. What several events queue adds up.
    void QueueScroll(Vec2 delta) { queuedScroll_ = queuedScroll_ + delta; }
    void SetTouchCount(int count) { touchCount_ = count; }

    int TouchCount() const { return touchCount_; }
    bool GetKeyDown(Key key) const;
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    // Pointer events dispatched since the engine started: what changed since a moment is told by
    // comparing two counts.
    std::uint64_t PointerEventCount() const { return pointerEvents_; }
    bool IsPointerOverScreenControl() const;
    // The scroll of this tick (see QueueScroll).
    Vec2 ScrollDelta() const { return scroll_; }
    // The control the press under way began on, and where it began.
    ScreenControl* PressedControl() const { return pressedControl_.Get(); }
    Vec2 PressPosition() const { return pressAt_; }
    // The control that takes a press at this screen point (pop-ups' press blockers included).
    ScreenControl* ControlAt(Vec2 screen) const;

    // A press on the world was released this tick as a tap.
    bool WorldTapped() const { return tapped_; }
    // Nothing queued and nothing from the last tick still held for this one.
    bool Quiet() const { return queued_.empty() && queuedKeys_.empty() && keysThisFrame_.empty() && !tapped_; }
    // Where a press on the world became a long press, in the tick it did so (once per press).
    std::optional<Vec2> WorldLongPressed() const { return longPressed_; }

    // Engine side: routes the queued events to press areas and screen controls.
    void Dispatch(Engine& engine);

private:
    GameObject* PressAreaAt(Vec2 screen) const;
    static bool Scrolls(const ScreenControl& control);

    Engine* engine_ = nullptr;
    std::vector<PointerEvent> queued_;
    std::vector<Key> queuedKeys_;
    std::vector<Key> keysThisFrame_;
    Vec2 pointer_;
    bool held_ = false;
    Vec2 pressAt_;
    bool pressStill_ = true;  // the press under way has stayed within TapSlop of where it began
    Vec2 queuedScroll_;
    Vec2 scroll_;
    int touchCount_ = 0;
    // The press on the world under way: where and when it began, and whether it may still tap.
    struct WorldPress {
        Vec2 at;
        double since = 0;
        bool still = true;
        bool long_ = false;
    };
    std::optional<WorldPress> worldPress_;
    bool tapped_ = false;
    std::uint64_t pointerEvents_ = 0;
    std::optional<Vec2> longPressed_;
    Ref<ScreenControl> pressedControl_;
    Ref<GameObject> pressedObject_;
};

}  // namespace platform
