#pragma once
// SDL input events to UIInput and platform::Input. One press arrives twice with real input
// (a mouse event and its emulated touch, or a touch and its emulated mouse event): mouse events
// that SDL made from touches are dropped, and so are touches SDL made from the mouse; of real
// touches only the first finger down counts until it lifts.
#include <SDL2/SDL_events.h>

namespace platform {

class UIInput;

class SdlEventRouter {
public:
    explicit SdlEventRouter(UIInput& ui) : ui_(ui) {}
    // `outputWidth/Height`: drawable pixels; `pointScale`: drawable pixels per window point
    // (above 1 on high-DPI screens). Returns true when the event was an input event.
    bool Handle(const SDL_Event& e, int outputWidth, int outputHeight, float pointScale = 1.0f);

private:
    UIInput& ui_;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace platform
