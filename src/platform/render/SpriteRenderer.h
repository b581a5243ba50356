#pragma once
// Draws one sprite at its object's transform. Data only: the render back end reads it.
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/ActiveList.h"

namespace platform {

class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() { SetSteps(0); }
    std::string sprite;          // asset path under assets/, e.g. "sprites/hero/hero_idle_0.svg"
    Vec2 size{1, 1};             // world units at scale 1
    Color color = Color::White();  // tint; channels above 1 saturate
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;        // draw order first, then the camera's sort axis

    // Render bookkeeping: listed while active so the renderer finds it without a scene scan.
    void OnActivate() override { ActiveList<SpriteRenderer>::Add(this, drawSlot_); }
    void OnDeactivate() override { ActiveList<SpriteRenderer>::Remove(drawSlot_); }
    ~SpriteRenderer() override { ActiveList<SpriteRenderer>::Remove(drawSlot_); }
    uint32_t drawSeq() const { return drawSeq_; }

private:
    friend class ActiveList<SpriteRenderer>;
    int32_t drawSlot_ = -1;
    uint32_t drawSeq_ = NextDrawSeq();
};

}  // namespace platform
