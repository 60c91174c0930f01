#pragma once

#include <optional>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

// A viewport (its control's size) that scrolls a content object too large for it: the pointer drags
// it, mouse and finger alike, and the wheel turns it. A press that wanders further than
// Input::TapSlop is a drag and gives no click (see scrollsChildren), so a tap on a card inside
// still reads as a tap. At scroll 0 the content's start (left, or top) meets the viewport's.
class ScrollRect : public ScreenControl {
public:
    Ref<GameObject> content;  // a child; this component sets its local position
    Vec2 contentSize;         // the content's extent, kept up to date by whoever fills it
    bool horizontal = true;
    bool vertical = false;
    float wheelStep = 90;  // logical units per wheel notch

    ScrollRect() { scrollsChildren = true; }

    // How far the content has moved from its start, along each axis; 0 to MaxScroll().
    Vec2 Scroll() const { return scroll_; }
    void SetScroll(Vec2 scroll);
    Vec2 MaxScroll() const;

    void Start() override;
    void Update() override;

private:
    bool Holds(const ScreenControl* control) const;
    void Place();

    Vec2 scroll_;
    Vec2 home_;                          // the content's local position at scroll 0, when it fits
    std::optional<Vec2> scrollAtPress_;  // a press on the viewport is under way
    bool dragging_ = false;
    bool started_ = false;
};

}  // namespace platform
