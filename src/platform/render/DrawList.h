#pragma once
// Triangles in pixels, grouped in runs that share a texture. Consecutive draws with the same
// texture merge into one run, so draw order is kept and one SDL_RenderGeometry call draws a run.
// A run of opaque draws (every texel and the colour at full alpha) is drawn without blending:
// the same pixels, but the GPU need not read what lies under them (the ground covers the screen).
#include <cstdint>
#include <vector>
#include <SDL2/SDL_render.h>
#include "platform/core/Math.h"

namespace platform {

class DrawList {
public:
    struct Run {
        SDL_Texture* texture;
        int firstVertex, vertexCount;
        int firstIndex, indexCount;
        bool opaque;
    };

    void Clear();
    // Corners in pixels: top-left, top-right, bottom-right, bottom-left, with their UVs.
    void Quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], SDL_Color color);
    // Axis-aligned rectangle from (x0, y0) top-left to (x1, y1).
    void Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, SDL_Color color, bool opaque = false);
    // Draws every run; returns the number of SDL_RenderGeometry calls.
    int Submit(SDL_Renderer* renderer) const;

    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    size_t quadCount() const { return vertices_.size() / 4; }

    static SDL_Color ToSdl(Color c);

private:
    SDL_Vertex* Begin(SDL_Texture* texture, bool opaque);
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // relative to their run's first vertex
    std::vector<Run> runs_;
};

}  // namespace platform
