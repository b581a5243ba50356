#include "platform/render/RenderResources.h"
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A white picture whose alpha is cover(x, y) over pixel centres.
template <class F>
SDL_Surface* Shape(int w, int h, F cover) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            float a = std::clamp(cover(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            row[x] = (uint32_t(a * 255.0f + 0.5f) << 24) | 0xFFFFFFu;
        }
    }
    return s;
}

}  // namespace

RenderResources::RenderResources(SDL_Renderer* renderer) : atlas_(renderer), text_(renderer) {
    // Solid: sampled only inside a 4x4 block, so no edge texel ever blends in.
    if (SDL_Surface* s = Shape(4, 4, [](float, float) { return 1.0f; })) {
        solid_ = atlas_.Add(s);
        float du = (solid_.u1 - solid_.u0) / 4, dv = (solid_.v1 - solid_.v0) / 4;
        solid_.u0 += du, solid_.u1 -= du, solid_.v0 += dv, solid_.v1 -= dv;
        SDL_FreeSurface(s);
    }
    if (SDL_Surface* s = Shape(64, 64, [](float x, float y) {
            float d = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 32.0f;
            float t = 1.0f - d;  // soft all the way to the rim
            return t <= 0 ? 0.0f : t * t * (3 - 2 * t);
        })) {
        dot_ = atlas_.Add(s);
        SDL_FreeSurface(s);
    }
    // 64x64 with 24-texel corners; the middle is solid so nine-slicing stretches it cleanly.
    if (SDL_Surface* s = Shape(64, 64, [](float x, float y) {
            float r = kCorner;
            float cx = std::clamp(x, r, 64 - r), cy = std::clamp(y, r, 64 - r);
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            return r + 0.5f - d;
        })) {
        rounded_ = atlas_.Add(s);
        SDL_FreeSurface(s);
    }
}

}  // namespace platform
