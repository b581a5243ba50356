#pragma once
// Pins the camera over the hero at a fixed depth (the follower's stiff alternative).
#include "platform/core/Engine.h"

namespace hexfall {

class CameraMovement : public platform::Behaviour {
public:
    CameraMovement() { SetSteps(kAfterFrame); }
    float cameraViewRange = -10.0f;           // authored depth
    platform::SceneObject* Player = nullptr;   // authored: the hero's object

    void OnAfterFrame() override;
};

}  // namespace hexfall
