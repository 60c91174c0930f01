#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// Orthographic camera; its object's position is the centre of the view.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height in world units
    bool isMain = true;

    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // The camera that draws the world, or nullptr when the scene has none.
    static Camera* Main();
};

}  // namespace platform
