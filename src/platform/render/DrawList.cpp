#include "platform/render/DrawList.h"

namespace platform {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

SDL_Color DrawList::ToSdl(Color c) {
    Color s = c.Saturated();
    // Adding 0.5 rounds to nearest: 0.5 gives 128, not 127.
    auto b = [](float v) { return Uint8(v * 255.0f + 0.5f); };
    return {b(s.r), b(s.g), b(s.b), b(s.a)};
}

// Starts a quad: extends the current run when the texture and blending match, else opens a new one.
SDL_Vertex* DrawList::Begin(SDL_Texture* texture, bool opaque) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().opaque != opaque)
        runs_.push_back({texture, int(vertices_.size()), 0, int(indices_.size()), 0, opaque});
    Run& run = runs_.back();
    int base = run.vertexCount;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kQuad) indices_.push_back(base + i);
    run.vertexCount += 4;
    run.indexCount += 6;
    vertices_.resize(vertices_.size() + 4);
    return &vertices_[vertices_.size() - 4];
}

void DrawList::Quad(SDL_Texture* texture, const Vec2 c[4], const Vec2 uv[4], SDL_Color color) {
    SDL_Vertex* v = Begin(texture, false);
    for (int i = 0; i < 4; ++i) v[i] = {{c[i].x, c[i].y}, color, {uv[i].x, uv[i].y}};
}

void DrawList::Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                    float v1, SDL_Color color, bool opaque) {
    SDL_Vertex* v = Begin(texture, opaque && color.a == 255);
    v[0] = {{x0, y0}, color, {u0, v0}};
    v[1] = {{x1, y0}, color, {u1, v0}};
    v[2] = {{x1, y1}, color, {u1, v1}};
    v[3] = {{x0, y1}, color, {u0, v1}};
}

int DrawList::Submit(SDL_Renderer* renderer) const {
    int calls = 0;
    for (const Run& r : runs_) {
        // The renderer takes a texture's blending when a draw is queued, so it can be set
        // for this run alone and put back at once.
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        if (r.opaque) {
            SDL_GetTextureBlendMode(r.texture, &blend);
            SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
        }
        SDL_RenderGeometry(renderer, r.texture, vertices_.data() + r.firstVertex, r.vertexCount,
                           indices_.data() + r.firstIndex, r.indexCount);
        if (r.opaque) SDL_SetTextureBlendMode(r.texture, blend);
        ++calls;
    }
    return calls;
}

}  // namespace platform
