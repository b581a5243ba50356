#pragma once
// The floating joystick: shows up where the thumb lands, turns drags into the unit direction
// the hero runs in (the run's steering intent), and springs back to its resting place on
// release. On desktop the arrow keys / WASD steer the same way while no pointer is down.
#include "platform/core/SceneSingleton.h"
#include "platform/core/Math.h"

namespace hexfall {

class MovementJoystick : public platform::SceneSingleton<MovementJoystick> {
public:
    static constexpr const char* kObjectName = "MovementJoystick";

    // Authored.
    platform::SceneObject* joystick = nullptr;        // knob
    platform::SceneObject* joystickBG = nullptr;      // background disc: resting place and radius
    platform::SceneObject* joystickCircle = nullptr;  // direction ring
    platform::SceneObject* playerSprite = nullptr;

    // State.
    platform::Vec2 joystickVec{0, 0};
    platform::Vec2 joystickTouchPos{0, 0};
    platform::Vec2 joystickOriginalPos{0, 0};
    float joystickRadius = 0;
    bool isRunning = false;
    bool pointerHeld = false;
    bool keyboardSteering = false;

    // Touch area events, positions in canvas units.
    void PointerDown(platform::Vec2 pointerPosition);
    void Drag(platform::Vec2 pointerPosition);
    void PointerUp();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SetRunningFlag(bool running);
    void Steer(platform::Vec2 direction);
    void SampleKeys();
    void PlaceAll(platform::Vec2 at);
    void TurnTowards(platform::Vec2 direction);
};

}  // namespace hexfall
