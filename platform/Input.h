#pragma once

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
    virtual void OnPointerClick() {}
    bool Contains(Vec2 screen) const;
    int SortingOrder() const;  // of the canvas it sits under
};

// Pointer, touch and key state for the current frame. The backend queues what happened since
// the last frame; the engine dispatches it at the start of the frame.
class Input {
public:
    void QueuePointer(PointerEvent event) { queued_.push_back(event); }
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    void SetTouchCount(int count) { touchCount_ = count; }

    int TouchCount() const { return touchCount_; }
    bool GetKeyDown(Key key) const;
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    bool IsPointerOverScreenControl() const;

    // Engine side: routes the queued events to press areas and screen controls.
    void Dispatch(Engine& engine);

private:
    ScreenControl* ControlAt(Vec2 screen) const;
    GameObject* PressAreaAt(Vec2 screen) const;

    Engine* engine_ = nullptr;
    std::vector<PointerEvent> queued_;
    std::vector<Key> queuedKeys_;
    std::vector<Key> keysThisFrame_;
    Vec2 pointer_;
    bool held_ = false;
    int touchCount_ = 0;
    Ref<ScreenControl> pressedControl_;
    Ref<GameObject> pressedObject_;
};

}  // namespace platform
