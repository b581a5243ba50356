#pragma once
// A touch area that reports press, drag and release with the pointer position in canvas units
// (the joystick's touch area). Hidden or disabled while pressed, it reports the release at
// once: the finger's real release would never reach it.
#include <functional>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class PointerArea : public Behaviour {
public:
    PointerArea() { SetSteps(0); }
    std::function<void(Vec2)> onPointerDown, onDrag, onPointerUp;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        interactable_ = on;
        if (!on) Release(last_);
    }
    bool pressed() const { return pressed_; }

    // Called by the UI input.
    void Press(Vec2 at) {
        pressed_ = true;
        last_ = at;
        if (onPointerDown) onPointerDown(at);
    }
    void DragTo(Vec2 at) {
        if (!pressed_) return;
        last_ = at;
        if (onDrag) onDrag(at);
    }
    void Release(Vec2 at) {
        if (!pressed_) return;  // already released when it was hidden
        pressed_ = false;
        last_ = at;
        if (onPointerUp) onPointerUp(at);
    }

    void OnDeactivate() override { Release(last_); }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Vec2 last_{};
};

}  // namespace platform
