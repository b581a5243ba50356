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
class SceneObject;

class WorldRenderer {
public:
    // Fills `out` for a target of w x h pixels seen through `camera`.
    void Build(const Camera& camera, int pixelWidth, int pixelHeight, TextureSource& textures, DrawList& out);
    size_t lastItemCount() const { return items_.size(); }
    // While not empty, only the drawables on these objects are drawn (a world canvas draws its
    // whole tree): what a frame looks like with everything else taken away.
    std::vector<const SceneObject*> drawOnly;

    enum class Kind : uint8_t { Sprite, Tiled, Particles, Canvas, Label };
    // Sort key of an item: ascending keys are drawn first.
    static uint64_t SortKey(int sortingOrder, float axisProjection);

private:
    struct Item {
        uint64_t key;    // sortingOrder, then axis distance (farthest first)
        uint32_t seq;    // creation order
        uint32_t index;  // kind in the top 3 bits, then the slot in sprites_ or others_
    };
    // What a sprite needs for its quad, read once per frame in list order (cache-friendly)
    // rather than through the object in draw order.
    struct SpriteData {
        float x, y, hx, hy, rotation;
        SDL_Color color;
        SDL_Texture* texture;
        float u0, v0, u1, v1;   // flips applied
    };
    struct View {
        float cx, cy, ppu, halfW, halfH;
        float minX, minY, maxX, maxY;  // world rectangle on screen
        Vec2 Px(float x, float y) const { return {(x - cx) * ppu + halfW, (cy - y) * ppu + halfH}; }
    };
    void Collect(const Camera& camera, const View& view, TextureSource& textures);
    void Sort();
    void EmitSprite(const SpriteData& s, const View& v, TextureSource& t, DrawList& out);
    void EmitTiled(const class TiledRenderer& s, const View& v, TextureSource& t, DrawList& out);
    void EmitParticles(const class ParticleSystem& p, const View& v, TextureSource& t, DrawList& out);
    void EmitCanvas(class Canvas& c, const View& v, TextureSource& t, DrawList& out);
    void EmitLabel(const class TextLabel& l, const View& v, TextureSource& t, DrawList& out);
    TexRegion SpriteRegion(const std::string& path, float pixelSize, TextureSource& t);

    std::vector<Item> items_, scratch_;
    std::vector<SpriteData> sprites_;
    std::vector<void*> others_;
    // Recently used pictures: neighbours in draw order mostly share a handful of them.
    struct Recent {
        std::string path;
        int bucket = -1;
        TexRegion region;
    };
    static constexpr int kRecent = 8;
    Recent recent_[kRecent];
    int recentNext_ = 0;
    TextureSource* recentSource_ = nullptr;
};

}  // namespace platform
