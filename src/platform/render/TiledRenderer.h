#pragma once
// A rectangle filled with a repeating texture whose offset can scroll (the endless ground).
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/ActiveList.h"

namespace platform {

class TiledRenderer : public Behaviour {
public:
    TiledRenderer() { SetSteps(0); }
    std::string sprite;
    Vec2 size{10, 10};          // world units at scale 1
    Vec2 tileSize{4, 4};        // world units one texture repeat covers at scale 1
    Vec2 textureOffset{0, 0};   // in texture repeats; 1 moves by one whole tile
    Color color = Color::White();
    int sortingOrder = -1000;

    // Render bookkeeping: listed while active so the renderer finds it without a scene scan.
    void OnActivate() override { ActiveList<TiledRenderer>::Add(this, drawSlot_); }
    void OnDeactivate() override { ActiveList<TiledRenderer>::Remove(drawSlot_); }
    ~TiledRenderer() override { ActiveList<TiledRenderer>::Remove(drawSlot_); }
    uint32_t drawSeq() const { return drawSeq_; }

private:
    friend class ActiveList<TiledRenderer>;
    int32_t drawSlot_ = -1;
    uint32_t drawSeq_ = NextDrawSeq();
};

}  // namespace platform
