#pragma once
// A rectangle filled with a repeating texture whose offset can scroll (the endless ground).
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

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
};

}  // namespace platform
