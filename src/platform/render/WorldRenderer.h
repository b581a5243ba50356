#pragma once
// The world pass: collects active sprites, tiled rectangles, particle effects, world-space
// canvases and world text labels, sorts them (sortingOrder, then along the camera's custom axis
// with the farthest first, then creation order) and turns them into a DrawList in pixels.
// No GPU work here: the result is submitted by the presentation (or measured by benchmarks).
#include <cstdint>
#include <vector>
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureSource.h"

namespace platform {

class Camera;

class WorldRenderer {
public:
    // Fills `out` for a target of w x h pixels seen through `camera`.
    void Build(const Camera& camera, int pixelWidth, int pixelHeight, TextureSource& textures, DrawList& out);
    size_t lastItemCount() const { return items_.size(); }

    enum class Kind : uint8_t { Sprite, Tiled, Particles, Canvas, Label };
    struct Item {
        uint64_t key;   // sortingOrder, then axis distance (farthest first)
        uint32_t seq;   // creation order
        Kind kind;
        void* what;
    };
    // Sort key of an item: ascending keys are drawn first.
    static uint64_t SortKey(int sortingOrder, float axisProjection);

private:
    struct View {
        float cx, cy, ppu, halfW, halfH;
        float minX, minY, maxX, maxY;  // world rectangle on screen
        Vec2 Px(float x, float y) const { return {(x - cx) * ppu + halfW, (cy - y) * ppu + halfH}; }
    };
    void Collect(const Camera& camera, const View& view);
    void EmitSprite(const class SpriteRenderer& s, const View& v, TextureSource& t, DrawList& out);
    void EmitTiled(const class TiledRenderer& s, const View& v, TextureSource& t, DrawList& out);
    void EmitParticles(const class ParticleSystem& p, const View& v, TextureSource& t, DrawList& out);
    void EmitCanvas(class Canvas& c, const View& v, TextureSource& t, DrawList& out);
    void EmitLabel(const class TextLabel& l, const View& v, TextureSource& t, DrawList& out);

    std::vector<Item> items_;
    // One-entry memo: neighbouring sprites usually share a picture.
    TexRegion SpriteRegion(const std::string& path, float pixelSize, TextureSource& t);
    std::string lastPath_;
    int lastBucket_ = -1;
    TextureSource* lastSource_ = nullptr;
    TexRegion lastRegion_;
};

}  // namespace platform
