/*
 * Compares three captures of the same state pixel by pixel. A pixel that looks alike over black
 * and over white hides its background, so it counts as opaque; it is uncovered when the whole
 * frame has that colour there too. The counts stay zero unless all three captures exist and have
 * equal sizes.
 */
#include "tools/HeroVisibility.h"
#include <SDL2/SDL.h>
#include <cstdlib>
#include <vector>
#include "game/Player.h"
#include "game/PlayerHealth.h"
#include "platform/render/Presentation.h"

namespace hexfall {

namespace {

// Channel differences up to this are rounding, not something drawn over.
constexpr int kTolerance = 3;

// Compares the three low bytes and ignores the top one. A difference of 3 in a byte still passes,
// 4 does not.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)) > kTolerance) return false;
    return true;
}

}  // namespace

HeroVisibility MeasureHeroVisibility(platform::Presentation& presentation, const Player& hero) {
    HeroVisibility v;
    std::vector<const platform::SceneObject*> parts{&hero.object()};
    if (hero.playerHealthBar) parts.push_back(&hero.playerHealthBar->object());
    SDL_Surface* frame = presentation.Capture();
    SDL_Surface* onBlack = presentation.CaptureOnly(parts, platform::Color{0, 0, 0, 1});
    SDL_Surface* onWhite = presentation.CaptureOnly(parts, platform::Color{1, 1, 1, 1});
    if (frame && onBlack && onWhite && frame->w == onBlack->w && frame->h == onBlack->h && frame->w == onWhite->w &&
        frame->h == onWhite->h) {
        for (int y = 0; y < frame->h; ++y) {
            // Steps by pitch, in bytes, because SDL may pad a row beyond its width.
            auto row = [y](SDL_Surface* s) {
                return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            };
            const uint32_t *f = row(frame), *b = row(onBlack), *w = row(onWhite);
            for (int x = 0; x < frame->w; ++x) {
                if (!Near(b[x], w[x])) continue;  // background shows through: not an opaque pixel
                ++v.heroPixels;
                if (Near(f[x], b[x])) ++v.uncovered;
            }
        }
    }
    // SDL_FreeSurface accepts null, so a failed capture needs no test here.
    SDL_FreeSurface(frame);
    SDL_FreeSurface(onBlack);
    SDL_FreeSurface(onWhite);
    return v;
}

}  // namespace hexfall
