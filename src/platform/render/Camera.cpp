/*
 * Maps between world units and target pixels around the camera's position, one method undoing the
 * other in x and y.
 */
#include "platform/render/Camera.h"
#include "platform/core/SceneObject.h"

namespace platform {

Camera* Camera::main = nullptr;

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec3 c = object().position();
    // By default 960 / 18, about 53.3 pixels per world unit.
    float ppu = float(pixelHeight) / (2 * orthographicSize);
    return {(world.x - c.x) * ppu + pixelWidth * 0.5f, (c.y - world.y) * ppu + pixelHeight * 0.5f};
}

Vec3 Camera::ScreenToWorld(Vec2 p) const {
    Vec3 c = object().position();
    float ppu = float(pixelHeight) / (2 * orthographicSize);
    return {(p.x - pixelWidth * 0.5f) / ppu + c.x, (pixelHeight * 0.5f - p.y) / ppu + c.y, 0};
}

}  // namespace platform
