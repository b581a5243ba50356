/*
 * Feeds SDL mouse, touch, key and text events to one UIInput pointer and to the static Input
 * functions. Mouse and finger compete for that pointer: whichever goes down first owns it, and the
 * other's events are swallowed until it lifts, so mouseDown_ and fingerDown_ are not set together.
 * Swallowed events still return true, since they are input events.
 */
#include "platform/input/SdlEventRouter.h"
#include <SDL2/SDL_touch.h>
#include "platform/input/Input.h"
#include "platform/ui/UIInput.h"

namespace platform {
namespace {

// Matches scancodes first, so W, A, S and D mean positions on the keyboard, whatever the layout
// prints there. Returns -1 for a key with no use here, which Handle skips with its k >= 0 test.
int KeyOf(SDL_Scancode sc, SDL_Keycode key) {
    switch (sc) {
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: return Input::Up;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: return Input::Down;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: return Input::Left;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: return Input::Right;
    case SDL_SCANCODE_ESCAPE: return Input::Pause;
    case SDL_SCANCODE_AC_BACK: return Input::Back;
    case SDL_SCANCODE_F3: return Input::DebugToggle;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Input::Enter;
    default: break;
    }
    // Android's back button may come only as a key code.
    if (key == SDLK_AC_BACK) return Input::Back;
    return -1;
}

}  // namespace

bool SdlEventRouter::Handle(const SDL_Event& e, int w, int h, float scale) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        if (fingerDown_) return true;  // a touch owns the pointer
        // Mouse positions come in window points: x 400 at scale 2 is output pixel 800.
        Vec2 p{float(e.button.x) * scale, float(e.button.y) * scale};
        // A release counts only after a press that got through, so the UI gets no PointerUp
        // without its PointerDown.
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown_ = true;
            ui_.PointerDown(p);
        } else if (mouseDown_) {
            mouseDown_ = false;
            ui_.PointerUp(p);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return true;
        ui_.PointerMove({float(e.motion.x) * scale, float(e.motion.y) * scale});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || mouseDown_) return true;
        // Finger positions are fractions of the window: x 0.5 with w 1920 is pixel 960.
        Vec2 p{e.tfinger.x * float(w), e.tfinger.y * float(h)};
        if (e.type == SDL_FINGERDOWN) {
            if (fingerDown_) return true;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            ui_.PointerDown(p);
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
            if (e.type == SDL_FINGERMOTION) {
                ui_.PointerMove(p);
            } else {
                fingerDown_ = false;
                ui_.PointerUp(p);
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Backspace produces no text event, so it is fed here, on the press and again on each key
        // repeat.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) Input::FeedErase();
        int k = KeyOf(e.key.keysym.scancode, e.key.keysym.sym);
        if (k >= 0) Input::FeedKey(k, e.type == SDL_KEYDOWN);
        // Back also does all that Escape does.
        if (k == Input::Back) Input::FeedKey(Input::Pause, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        return true;
    default: return false;
    }
}

}  // namespace platform
