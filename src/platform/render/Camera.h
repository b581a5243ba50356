#pragma once
// Orthographic world camera. Sprites with the same sorting order are drawn in the order of their
// position projected on the sort axis, the farthest along it first.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

enum class TransparencySortMode { Default, CustomAxis };

class Camera : public Behaviour {
public:
    Camera() { SetSteps(0); }
    static Camera* main;
    float orthographicSize = 9.0f;  // half the visible height, world units
    Color backgroundColor{0.12f, 0.16f, 0.12f, 1};
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    Vec3 transparencySortAxis{0, 1, 0};
    // Pixel size of the target, set by the back end (a default for headless runs).
    int pixelWidth = 540, pixelHeight = 960;

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    Vec2 WorldToScreen(Vec3 world) const;   // pixels, origin top-left
    Vec3 ScreenToWorld(Vec2 pixels) const;

    void OnActivate() override { if (!main) main = this; }
    void OnDeactivate() override { if (main == this) main = nullptr; }
    void OnDestroyed() override { if (main == this) main = nullptr; }
};

}  // namespace platform
