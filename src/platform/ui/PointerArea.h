#pragma once
// A touch area that reports press, drag and release with the pointer position in canvas units
// (the joystick's touch area).
#include <functional>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class PointerArea : public Behaviour {
public:
    PointerArea() { SetSteps(0); }
    std::function<void(Vec2)> onPointerDown, onDrag, onPointerUp;
    bool interactable = true;
};

}  // namespace platform
