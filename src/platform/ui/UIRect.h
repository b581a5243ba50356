#pragma once
// Placement of a UI object inside its parent's rectangle, in canvas units (x right, y up).
// The canvas lays its tree out when it starts and whenever its size changes; the object's
// position is then the canvas-space position of its pivot.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class UIRect : public Behaviour {
public:
    UIRect() { SetSteps(0); }
    Vec2 anchor{0.5f, 0.5f};   // point of the parent rectangle, 0..1
    Vec2 offset{0, 0};         // from the anchor to the pivot
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    // Stretch to the parent's rectangle minus these margins (left, bottom, right, top).
    bool stretch = false;
    float marginLeft = 0, marginBottom = 0, marginRight = 0, marginTop = 0;
    bool respectSafeArea = false;   // keep inside the screen's safe area (notches)

    // Filled by the layout: bottom-left corner and size in canvas units.
    Vec2 rectMin{0, 0};
    Vec2 rectSize{100, 100};
    bool Contains(Vec2 canvasPoint) const;
};

}  // namespace platform
