#pragma once
// Pointer routing for screen-space UI. A press goes to the topmost active object under the
// pointer (canvases by sortOrder, highest first; inside a canvas the reverse of draw order)
// that has an interactable Button, Slider or PointerArea; an Image with raycastTarget takes
// the press without acting, so nothing under it gets it. A button still within its
// ignorePressesOnShow time takes the press and drops it. The taker keeps the pointer until
// release. Every pointer event also reaches platform::Input.
//
// Positions are pixels with the origin top-left. SDL events arrive through SdlEventRouter;
// tests and the bot call PointerDown/Move/Up directly.
#include <cstdint>
#include "platform/core/Math.h"

namespace platform {

class Button;
class Canvas;
class Engine;
class PointerArea;
class SceneObject;
class Slider;

class UIInput {
public:
    explicit UIInput(Engine& engine);

    // The output size the canvases are laid out for.
    void SetScreenSize(int pixelWidth, int pixelHeight);
    void PointerDown(Vec2 pixels);
    void PointerMove(Vec2 pixels);
    void PointerUp(Vec2 pixels);

    struct Hit {
        SceneObject* object = nullptr;   // null: nothing under the pointer takes presses
        Canvas* canvas = nullptr;
        Vec2 canvasPoint{};
        bool blocked = false;            // an Image with raycastTarget, not a control
    };
    // What a press at `pixels` would go to (no side effects beyond laying out canvases).
    Hit HitTest(Vec2 pixels);
    bool pressing() const { return target_.object != nullptr; }
    SceneObject* pressedObject() const { return target_.object; }

private:
    void PrepareCanvases();
    bool TargetAlive() const;
    void Drag(Vec2 pixels, bool release);

    Engine& engine_;
    int width_ = 540, height_ = 960;
    Hit target_;
    uint64_t targetId_ = 0, canvasId_ = 0;
    bool down_ = false;
};

}  // namespace platform
