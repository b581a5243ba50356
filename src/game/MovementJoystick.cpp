#include "game/MovementJoystick.h"
#include <cmath>
#include "game/Player.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"
#include "platform/core/SimMath.h"

namespace hexfall {
using platform::Vec2;

void MovementJoystick::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
    // The keys are read where each step takes its intent, so a key steers the step it is down in.
    object().engine().intents().AddSampler([this] { SampleKeys(); });
}

void MovementJoystick::SetRunningFlag(bool running) {
    Player* p = Player::Instance();
    if (p && p->playerAnimator) p->playerAnimator->SetBool("isRunning", running);
}

void MovementJoystick::Steer(Vec2 direction) {
    joystickVec = direction;
    object().engine().intents().SetSteering(direction);
}

void MovementJoystick::OnFirstFrame() {
    if (!joystickBG) return;
    joystickOriginalPos = joystickBG->position().xy();
    float height = 0;
    // A stretched rect takes its height from rectSize, not from size.
    if (auto* rect = joystickBG->GetComponent<platform::UIRect>()) height = rect->stretch ? rect->rectSize.y : rect->size.y;
    // Half the disc's radius: a disc 200 high lets the knob travel 50.
    joystickRadius = height * 0.25f;
}

void MovementJoystick::PlaceAll(Vec2 at) {
    platform::Vec3 p{at.x, at.y, 0};
    if (joystick) joystick->SetPosition(p);
    if (joystickBG) joystickBG->SetPosition(p);
    if (joystickCircle) joystickCircle->SetPosition(p);
}

// Up axis along the direction: a turn about the screen normal. A zero direction is no turn.
void MovementJoystick::TurnTowards(Vec2 d) {
    float degrees = (d.x == 0 && d.y == 0) ? 0.0f : platform::SimMath::Atan2(d.y, d.x) * platform::kRad2Deg - 90.0f;
    if (joystickCircle) joystickCircle->SetRotation(degrees);
    if (joystick) joystick->SetRotation(degrees);
}

void MovementJoystick::PointerDown(Vec2 pointerPosition) {
    pointerHeld = true;
    if (keyboardSteering) {
        // The touch takes over from the keys; until it drags the hero stands.
        keyboardSteering = false;
        Steer({0, 0});
        isRunning = false;
        SetRunningFlag(false);
    }
    PlaceAll(pointerPosition);
    joystickTouchPos = pointerPosition;
}

void MovementJoystick::Drag(Vec2 pointerPosition) {
    if (!isRunning) {
        SetRunningFlag(true);
        isRunning = true;
    }
    Vec2 d = pointerPosition - joystickTouchPos;
    Steer(d.Normalized());  // zero when the length is 1e-5 or less
    float dist = Vec2::Distance(pointerPosition, joystickTouchPos);
    TurnTowards(joystickVec);
    Vec2 knob = joystickTouchPos + joystickVec * (dist < joystickRadius ? dist : joystickRadius);
    if (joystick) joystick->SetPosition({knob.x, knob.y, 0});
}

void MovementJoystick::PointerUp() {
    pointerHeld = false;
    isRunning = false;
    SetRunningFlag(false);
    Steer({0, 0});
    PlaceAll(joystickOriginalPos);
    if (joystick) joystick->SetRotation(0);
    if (joystickCircle) joystickCircle->SetRotation(0);
}

void MovementJoystick::SampleKeys() {
    if (pointerHeld) return;
    Vec2 k = platform::Input::KeyboardDirection();
    if (k.x != 0 || k.y != 0) {
        keyboardSteering = true;
        Steer(k);
    } else if (keyboardSteering) {
        keyboardSteering = false;
        PointerUp();
    }
}

// Without a finger on it the joystick shows what steers the hero: the keys, a bot, a replay.
void MovementJoystick::OnFrame() {
    if (pointerHeld) return;
    Vec2 steering = object().engine().intents().steering();
    bool running = steering.x != 0 || steering.y != 0;
    if (running != isRunning) {
        isRunning = running;
        SetRunningFlag(running);
    }
    TurnTowards(steering);
    Vec2 knob = joystickOriginalPos + steering * joystickRadius;
    if (joystick) joystick->SetPosition({knob.x, knob.y, 0});
}

}  // namespace hexfall
