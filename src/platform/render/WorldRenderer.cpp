/*
 * Turns the active world objects into a draw list for one camera, back to front. Build works out
 * the visible rectangle, Collect gathers the drawables into small sort items, Sort orders them by
 * sorting order, camera axis and sequence number, and the Emit methods write each one out in that
 * order. Sprites are culled and resolved to texture regions while collecting; the other kinds are
 * kept as plain pointers and handled when emitted. So the objects must stay alive, and the three
 * steps in order, for the length of a Build.
 */
#include "platform/render/WorldRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/core/SceneObject.h"
#include "platform/render/ActiveList.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TiledRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRenderer.h"

namespace platform {
namespace {

// Maps a float to an unsigned integer with the same order.
uint32_t OrderedBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

}  // namespace

uint64_t WorldRenderer::SortKey(int sortingOrder, float axisProjection) {
    // Flipping the sign bit makes signed order match unsigned order: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000.
    uint64_t order = uint64_t(uint32_t(sortingOrder) ^ 0x80000000u);
    // Largest projection first: sort on its negation.
    return (order << 32) | OrderedBits(-axisProjection + 0.0f);
}

namespace {
// An item's index holds the kind in its top 3 bits and the slot in the low 29. The slot counts
// into sprites_ for sprites and into others_ for every other kind.
constexpr uint32_t kKindShift = 29;
constexpr uint32_t kSlotMask = (1u << kKindShift) - 1;
}  // namespace

// Reads every drawable once in list order, culls sprites and resolves their pictures here,
// so the draw-order pass touches only compact data.
void WorldRenderer::Collect(const Camera& camera, const View& v, TextureSource& textures) {
    items_.clear();
    sprites_.clear();
    others_.clear();
    bool axis = camera.transparencySortMode == TransparencySortMode::CustomAxis;
    Vec3 ax = camera.transparencySortAxis;
    // Without a custom axis every projection is 0, so objects of equal sorting order are drawn by
    // sequence number alone.
    if (!axis) ax = {0, 0, 0};
    auto proj = [&](Vec3 p) { return p.x * ax.x + p.y * ax.y + p.z * ax.z; };
    auto& sprites = ActiveList<SpriteRenderer>::Items();
    auto& tiled = ActiveList<TiledRenderer>::Items();
    auto& particles = ActiveList<ParticleSystem>::Items();
    auto& canvases = ActiveList<Canvas>::Items();
    auto& labels = ActiveList<TextLabel>::Items();
    items_.reserve(sprites.size() + tiled.size() + particles.size() + canvases.size() + labels.size());
    sprites_.reserve(sprites.size());
    // An empty drawOnly list means no filter, not that nothing is drawn.
    auto drawn = [this](const SceneObject& o) {
        return drawOnly.empty() || std::find(drawOnly.begin(), drawOnly.end(), &o) != drawOnly.end();
    };
    for (SpriteRenderer* s : sprites) {
        if (s->color.a <= 0 || !drawn(s->object())) continue;
        const SceneObject& o = s->object();
        Vec3 pos = o.position();
        Vec3 scale = o.lossyScale();
        float hx = s->size.x * scale.x * 0.5f, hy = s->size.y * scale.y * 0.5f;
        // Off-screen sprites never reach the sort.
        float r = std::fabs(hx) + std::fabs(hy);
        if (pos.x + r < v.minX || pos.x - r > v.maxX || pos.y + r < v.minY || pos.y - r > v.maxY) continue;
        TexRegion t = SpriteRegion(s->sprite, 2 * std::max(std::fabs(hx), std::fabs(hy)) * v.ppu, textures);
        // Empty here mostly means a picture still waiting to be rasterised; the sprite is left out
        // of this frame and looked up again in the next.
        if (!t) continue;
        // Flipping swaps the texture coordinates of this local copy, so the region remembered by
        // SpriteRegion stays unflipped for other sprites.
        if (s->flipX) std::swap(t.u0, t.u1);
        if (s->flipY) std::swap(t.v0, t.v1);
        uint32_t slot = uint32_t(sprites_.size());
        sprites_.push_back({pos.x, pos.y, hx, hy, o.rotation(), DrawList::ToSdl(s->color), t.texture, t.u0, t.v0, t.u1, t.v1});
        items_.push_back({SortKey(s->sortingOrder, proj(pos)), s->drawSeq(), (uint32_t(Kind::Sprite) << kKindShift) | slot});
    }
    // Stores the object untyped; the kind packed beside the slot is what lets Build cast it back,
    // so the two must always match. No culling by view happens here.
    auto other = [&](Kind k, int order, const SceneObject& o, uint32_t seq, void* what) {
        if (!drawn(o)) return;
        uint32_t slot = uint32_t(others_.size());
        others_.push_back(what);
        items_.push_back({SortKey(order, proj(o.position())), seq, (uint32_t(k) << kKindShift) | slot});
    };
    for (TiledRenderer* t : tiled) other(Kind::Tiled, t->sortingOrder, t->object(), t->drawSeq(), t);
    for (ParticleSystem* p : particles)
        if (!p->particles().empty()) other(Kind::Particles, p->sortingOrder, p->object(), p->drawSeq(), p);
    for (Canvas* c : canvases)
        if (c->worldSpace) other(Kind::Canvas, c->sortOrder, c->object(), c->drawSeq(), c);
    // Labels that have a canvas are skipped; only free-standing ones are drawn as world labels.
    for (TextLabel* l : labels)
        if (!l->text.empty() && !Canvas::FindFor(l->object()))
            other(Kind::Label, l->sortingOrder, l->object(), l->drawSeq(), l);
}

// LSD radix sort on (key, seq), bytes of seq first: linear time, stable, and every byte that
// is the same for all items (most high bytes) is skipped.
void WorldRenderer::Sort() {
    size_t n = items_.size();
    // For short lists a comparison sort replaces the twelve-digit counting. Both paths order by
    // key, then by sequence number, so crossing the limit does not change the picture.
    if (n < 64) {
        std::sort(items_.begin(), items_.end(),
                  [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });
        return;
    }
    auto byteOf = [](const Item& it, int d) -> uint32_t {
        // Digits 0 to 3 are the bytes of seq and 4 to 11 those of key, lowest first. Since each
        // pass is stable, the later key passes outrank seq, which decides only between equal keys.
        return d < 4 ? (it.seq >> (8 * d)) & 255u : uint32_t(it.key >> (8 * (d - 4))) & 255u;
    };
    static uint32_t counts[12][256];
    std::memset(counts, 0, sizeof counts);
    // One sweep counts all twelve digits. That is valid because the passes only reorder items and
    // never change how often a byte value occurs.
    for (const Item& it : items_)
        for (int d = 0; d < 12; ++d) ++counts[d][byteOf(it, d)];
    scratch_.resize(n);
    for (int d = 0; d < 12; ++d) {
        // If the first item's byte occurs n times, all items share it and the pass would change
        // nothing.
        if (counts[d][byteOf(items_[0], d)] == n) continue;
        uint32_t offset[256];
        uint32_t sum = 0;
        // Running sums give each byte value its first position: with three items of byte 0 and two
        // of byte 1, the offsets start at 0 and 3.
        for (int b = 0; b < 256; ++b) {
            offset[b] = sum;
            sum += counts[d][b];
        }
        for (const Item& it : items_) scratch_[offset[byteOf(it, d)]++] = it;
        // Swapping after each pass leaves the result in items_ however many passes were skipped.
        items_.swap(scratch_);
    }
}

void WorldRenderer::Build(const Camera& camera, int w, int h, TextureSource& textures, DrawList& out) {
    View v;
    Vec3 c = camera.object().position();
    v.cx = c.x;
    v.cy = c.y;
    // Pixels per world unit; the orthographic size is half the view height. For 1920x1080 and a
    // size of 5 this is 108, so the view reaches 5 units up and down and about 8.9 to each side.
    // Height and size must both be above 0, as the bounds below divide by ppu.
    v.ppu = float(h) / (2 * camera.orthographicSize);
    v.halfW = float(w) * 0.5f;
    v.halfH = float(h) * 0.5f;
    v.minX = c.x - v.halfW / v.ppu;
    v.maxX = c.x + v.halfW / v.ppu;
    v.minY = c.y - v.halfH / v.ppu;
    v.maxY = c.y + v.halfH / v.ppu;
    Collect(camera, v, textures);
    Sort();
    for (const Item& it : items_) {
        uint32_t slot = it.index & kSlotMask;
        switch (Kind(it.index >> kKindShift)) {
        case Kind::Sprite: EmitSprite(sprites_[slot], v, textures, out); break;
        case Kind::Tiled: EmitTiled(*static_cast<TiledRenderer*>(others_[slot]), v, textures, out); break;
        case Kind::Particles: EmitParticles(*static_cast<ParticleSystem*>(others_[slot]), v, textures, out); break;
        case Kind::Canvas: EmitCanvas(*static_cast<Canvas*>(others_[slot]), v, textures, out); break;
        case Kind::Label: EmitLabel(*static_cast<TextLabel*>(others_[slot]), v, textures, out); break;
        }
    }
}

// Looks in a small ring of recent results before asking the source, comparing the bucket first as
// the cheaper test. Sizes in one bucket share a result. An empty path means the plain white texel.
TexRegion WorldRenderer::SpriteRegion(const std::string& path, float pixelSize, TextureSource& t) {
    int bucket = RasterBucket(pixelSize);
    if (recentSource_ != &t) {
        // Regions belong to the source that made them, so a different source empties the ring. A
        // bucket of -1 matches no request, since RasterBucket returns at least 16.
        for (auto& r : recent_) r.bucket = -1;
        recentSource_ = &t;
    }
    for (auto& r : recent_)
        if (r.bucket == bucket && r.path == path) return r.region;
    TexRegion region = path.empty() ? t.Solid() : t.Sprite(path, pixelSize);
    if (region.provisional) return region;
    // A missing picture still shows its object: a plain tinted rectangle.
    if (!region) region = t.Solid();
    Recent& slot = recent_[recentNext_];
    recentNext_ = (recentNext_ + 1) % kRecent;
    slot.path = path;
    slot.bucket = bucket;
    slot.region = region;
    return region;
}

void WorldRenderer::EmitSprite(const SpriteData& s, const View& v, TextureSource&, DrawList& out) {
    float hx = s.hx, hy = s.hy;
    if (s.rotation == 0) {
        // World y runs up and screen y down, so the top left pixel corner comes from y + hy.
        Vec2 a = v.Px(s.x - hx, s.y + hy), b = v.Px(s.x + hx, s.y - hy);
        out.Rect(s.texture, a.x, a.y, b.x, b.y, s.u0, s.v0, s.u1, s.v1, s.color);
        return;
    }
    float cs = std::cos(s.rotation * kDeg2Rad), sn = std::sin(s.rotation * kDeg2Rad);
    auto corner = [&](float lx, float ly) { return v.Px(s.x + lx * cs - ly * sn, s.y + lx * sn + ly * cs); };
    // Corners run top left, top right, bottom right, bottom left before rotation, and uv below
    // must keep that order.
    Vec2 p[4] = {corner(-hx, hy), corner(hx, hy), corner(hx, -hy), corner(-hx, -hy)};
    Vec2 uv[4] = {{s.u0, s.v0}, {s.u1, s.v0}, {s.u1, s.v1}, {s.u0, s.v1}};
    out.Quad(s.texture, p, uv, s.color);
}

// Texture repeat by tiles: only the tiles that meet the view are emitted, edge tiles cut with
// their UVs. Offsets follow the usual convention: +x samples further right in the texture.
void WorldRenderer::EmitTiled(const TiledRenderer& s, const View& v, TextureSource& t, DrawList& out) {
    const SceneObject& o = s.object();
    Vec3 pos = o.position();
    Vec3 scale = o.lossyScale();
    // Sizes are taken without sign, so a negative scale does not mirror the pattern.
    float w = std::fabs(s.size.x * scale.x), h = std::fabs(s.size.y * scale.y);
    float tw = std::fabs(s.tileSize.x * scale.x), th = std::fabs(s.tileSize.y * scale.y);
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
    float left = pos.x - w * 0.5f, bottom = pos.y - h * 0.5f;
    // Only the overlap of the rectangle and the view is tiled, so the cost depends on what is
    // visible and not on the size of the ground.
    float x0 = std::max(left, v.minX), x1 = std::min(left + w, v.maxX);
    float y0 = std::max(bottom, v.minY), y1 = std::min(bottom + h, v.maxY);
    if (x0 >= x1 || y0 >= y1) return;
    TexRegion r = SpriteRegion(s.sprite, std::max(tw, th) * v.ppu, t);
    if (!r) return;
    SDL_Color c = DrawList::ToSdl(s.color);
    // Texture coordinates in repeats, y up: sx = (x - left) / tw + offset.
    float sx0 = (x0 - left) / tw + s.textureOffset.x, sx1 = (x1 - left) / tw + s.textureOffset.x;
    float sy0 = (y0 - bottom) / th + s.textureOffset.y, sy1 = (y1 - bottom) / th + s.textureOffset.y;
    // Guard against a view so far zoomed out that it would emit millions of tiles.
    if ((sx1 - sx0) * (sy1 - sy0) > 20000) return;
    float du = r.u1 - r.u0, dv = r.v1 - r.v0;
    // Walks whole repeats and cuts the first and last to the visible span. With left -5, a width
    // of 10, tiles of 4 and no offset, all in view, the span is 0 to 2.5: tiles 0 and 1 are whole
    // and tile 2 is cut in half.
    for (float ky = std::floor(sy0); ky < sy1; ky += 1) {
        float a = std::max(sy0, ky), b = std::min(sy1, ky + 1);
        // The inverse of the mapping to repeats above: the offset is taken off again, so scrolling
        // moves the picture inside the rectangle and not the rectangle.
        float wyA = bottom + (a - s.textureOffset.y) * th, wyB = bottom + (b - s.textureOffset.y) * th;
        // v runs down the texture while y runs up.
        float vA = r.v1 - (a - ky) * dv, vB = r.v1 - (b - ky) * dv;
        for (float kx = std::floor(sx0); kx < sx1; kx += 1) {
            float l = std::max(sx0, kx), rr = std::min(sx1, kx + 1);
            float wxL = left + (l - s.textureOffset.x) * tw, wxR = left + (rr - s.textureOffset.x) * tw;
            // Whole-pixel edges: neighbours share them exactly, and rasterisers that truncate
            // position and size apart (SDL's software path) leave no gap column between tiles.
            Vec2 tl = v.Px(wxL, wyB), br = v.Px(wxR, wyA);
            tl = {std::round(tl.x), std::round(tl.y)};
            br = {std::round(br.x), std::round(br.y)};
            // Slivers that round to no pixels are dropped.
            if (br.x <= tl.x || br.y <= tl.y) continue;
            out.Rect(r.texture, tl.x, tl.y, br.x, br.y, r.u0 + (l - kx) * du, vB, r.u0 + (rr - kx) * du, vA, c, r.opaque);
        }
    }
}

void WorldRenderer::EmitParticles(const ParticleSystem& ps, const View& v, TextureSource& t, DrawList& out) {
    // One region serves all particles, picked for the larger of the start and end sizes.
    float biggest = std::max(ps.sizeStart, ps.sizeEnd) * v.ppu;
    TexRegion r = ps.sprite.empty() ? t.SoftDot() : SpriteRegion(ps.sprite, biggest, t);
    // An empty provisional region means the picture is still to come, so the particles are skipped
    // this frame and do not flash up as solid squares.
    if (!r && !r.provisional) r = t.Solid();
    if (!r) return;
    Vec2 uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
    for (const Particle& p : ps.particles()) {
        float h = p.size * 0.5f;
        if (h <= 0) continue;
        // A rotated square reaches up to 1.41 times its half side, so 1.5 covers every angle.
        if (p.position.x + h * 1.5f < v.minX || p.position.x - h * 1.5f > v.maxX ||
            p.position.y + h * 1.5f < v.minY || p.position.y - h * 1.5f > v.maxY)
            continue;
        // The share of life used: age 1 of 4 gives 0.25. A lifetime of 0 counts as fully aged,
        // which avoids the division and picks the end colour.
        float u = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        Color col{Lerp(ps.colorStart.r, ps.colorEnd.r, u), Lerp(ps.colorStart.g, ps.colorEnd.g, u),
                  Lerp(ps.colorStart.b, ps.colorEnd.b, u), Lerp(ps.colorStart.a, ps.colorEnd.a, u)};
        SDL_Color c = DrawList::ToSdl(col);
        if (c.a == 0) continue;
        if (p.rotation == 0) {
            Vec2 a = v.Px(p.position.x - h, p.position.y + h), b = v.Px(p.position.x + h, p.position.y - h);
            out.Rect(r.texture, a.x, a.y, b.x, b.y, r.u0, r.v0, r.u1, r.v1, c);
            continue;
        }
        // The half size is multiplied in here, so each corner is just a sum or difference of cs
        // and sn. The corner order is that of uv.
        float cs = std::cos(p.rotation * kDeg2Rad) * h, sn = std::sin(p.rotation * kDeg2Rad) * h;
        Vec2 q[4] = {v.Px(p.position.x - cs - sn, p.position.y - sn + cs), v.Px(p.position.x + cs - sn, p.position.y + sn + cs),
                     v.Px(p.position.x + cs + sn, p.position.y + sn - cs), v.Px(p.position.x - cs + sn, p.position.y - sn - cs)};
        out.Quad(r.texture, q, uv, c);
    }
}

void WorldRenderer::EmitCanvas(Canvas& c, const View& v, TextureSource& t, DrawList& out) {
    UIMapping map;
    // Pixel position of the world origin: with a half width of 960, the camera at x 2 and 108
    // pixels per unit, ox is 744. In oy the camera term is added, because y is flipped.
    map.ox = v.halfW - v.cx * v.ppu;
    map.oy = v.halfH + v.cy * v.ppu;
    map.sx = map.sy = v.ppu;
    map.unit = std::fabs(c.object().lossyScale().x);
    UIRenderer::DrawCanvas(c, map, t, out);
}

void WorldRenderer::EmitLabel(const TextLabel& l, const View& v, TextureSource& t, DrawList& out) {
    Vec3 p = l.object().position();
    // Tests only the label's position, with a margin of 20 world units for the text around it, as
    // its extent is not known here.
    if (p.x < v.minX - 20 || p.x > v.maxX + 20 || p.y < v.minY - 20 || p.y > v.maxY + 20) return;
    UIMapping map;
    map.ox = v.halfW - v.cx * v.ppu;
    map.oy = v.halfH + v.cy * v.ppu;
    map.sx = map.sy = v.ppu;
    // World labels size their font in world units x 100.
    map.unit = std::fabs(l.object().lossyScale().y) / 100.0f;
    UIRenderer::DrawLabel(l, map, nullptr, t, out, /*transient=*/true);
}

}  // namespace platform
