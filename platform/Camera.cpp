/*
 * Converts between screen pixels and world positions for an orthographic camera. Both directions
 * share one scale, and the middle of the screen corresponds to the camera's position.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace platform {

namespace {
float UnitsPerPixel(const Camera& camera) {
    const float height = Engine::Current().screenSize.y;
    // An orthographicSize of 5 on a 1000-pixel-high screen gives 0.01; without a height, 1 avoids
    // dividing by zero.
    return height > 0 ? 2 * camera.orthographicSize / height : 1;
}
}  // namespace

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec2 half = Engine::Current().screenSize * 0.5f;
    const Vec3 centre = gameObject().Position();
    const float k = UnitsPerPixel(*this);
    return {centre.x + (screen.x - half.x) * k, centre.y + (screen.y - half.y) * k, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec2 half = Engine::Current().screenSize * 0.5f;
    const Vec3 centre = gameObject().Position();
    const float k = UnitsPerPixel(*this);
    return {half.x + (world.x - centre.x) / k, half.y + (world.y - centre.y) / k};
}

// The first camera found with isMain wins; callers must handle nullptr.
Camera* Camera::Main() {
    for (auto* camera : Engine::Current().FindObjectsOfType<Camera>())
        if (camera->isMain) return camera;
    return nullptr;
}

}  // namespace platform
