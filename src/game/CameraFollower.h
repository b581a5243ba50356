#pragma once
// Eases the camera after its target with a critically damped spring, keeping the offset it
// was placed with. Also sets the draw order along (1, 1, 1).
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace hexfall {

class CameraFollower : public platform::Behaviour {
public:
    CameraFollower() { SetSteps(kAfterFrame); }
    platform::Vec3 offset{0, 0, 0};
    platform::SceneObject* target = nullptr;  // authored
    float smoothTime = 0.15f;                 // authored, seconds
    platform::Vec3 currentVelocity{0, 0, 0};

    // One step of the critically damped smoothing, no speed limit; never passes the goal.
    static platform::Vec3 SmoothDamp(platform::Vec3 current, platform::Vec3 goal, platform::Vec3& velocity,
                                     float smoothTime, float deltaTime);

    void OnCreate() override;
    void OnAfterFrame() override;
};

}  // namespace hexfall
