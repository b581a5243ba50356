/*
 * Eases its object toward the target after each frame, keeping the offset the two had at creation,
 * and sets a custom sort axis on the camera.
 */
#include "game/CameraFollower.h"
#include <algorithm>
#include "platform/render/Camera.h"

namespace hexfall {
using platform::Vec3;

// A critically damped spring, where k approximates exp(-x). With smoothTime 0.2 and dt 0.02, omega
// is 10, x is 0.2 and k about 0.819. The caller must keep velocity between calls.
Vec3 CameraFollower::SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
    float T = std::max(0.0001f, smoothTime);
    float omega = 2.0f / T;
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - goal;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    Vec3 output = goal + (change + temp) * k;
    Vec3 toGoal = goal - current, past = output - goal;
    // A positive dot product means the step went past the goal, so it stops there instead of
    // swinging back.
    if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0) {
        output = goal;
        velocity = (output - goal) / dt;  // zero
    }
    return output;
}

void CameraFollower::OnCreate() {
    if (target) offset = object().position() - target->position();
    if (auto* cam = object().GetComponent<platform::Camera>()) {
        cam->transparencySortMode = platform::TransparencySortMode::CustomAxis;
        cam->transparencySortAxis = {1, 1, 1};
    }
}

void CameraFollower::OnAfterFrame() {
    // A destroyed target leaves the camera where it is.
    if (!target || target->destroyed()) return;
    Vec3 goal = target->position() + offset;
    Vec3 next = SmoothDamp(object().position(), goal, currentVelocity, smoothTime, platform::Time::deltaTime());
    object().SetPosition(next);
}

}  // namespace hexfall
