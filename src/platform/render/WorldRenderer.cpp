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
    uint64_t order = uint64_t(uint32_t(sortingOrder) ^ 0x80000000u);
    // Largest projection first: sort on its negation.
    return (order << 32) | OrderedBits(-axisProjection + 0.0f);
}

void WorldRenderer::Collect(const Camera& camera, const View& view) {
    items_.clear();
    bool axis = camera.transparencySortMode == TransparencySortMode::CustomAxis;
    Vec3 ax = camera.transparencySortAxis;
    auto proj = [&](const SceneObject& o) {
        if (!axis) return 0.0f;
        Vec3 p = o.position();
        return p.x * ax.x + p.y * ax.y + p.z * ax.z;
    };
    auto& sprites = ActiveList<SpriteRenderer>::Items();
    auto& tiled = ActiveList<TiledRenderer>::Items();
    auto& particles = ActiveList<ParticleSystem>::Items();
    auto& canvases = ActiveList<Canvas>::Items();
    auto& labels = ActiveList<TextLabel>::Items();
    items_.reserve(sprites.size() + tiled.size() + particles.size() + canvases.size() + labels.size());
    for (SpriteRenderer* s : sprites) {
        if (s->color.a <= 0) continue;
        items_.push_back({SortKey(s->sortingOrder, proj(s->object())), s->drawSeq(), Kind::Sprite, s});
    }
    for (TiledRenderer* t : tiled)
        items_.push_back({SortKey(t->sortingOrder, proj(t->object())), t->drawSeq(), Kind::Tiled, t});
    for (ParticleSystem* p : particles) {
        if (p->particles().empty()) continue;
        items_.push_back({SortKey(p->sortingOrder, proj(p->object())), p->drawSeq(), Kind::Particles, p});
    }
    for (Canvas* c : canvases) {
        if (!c->worldSpace) continue;
        items_.push_back({SortKey(c->sortOrder, proj(c->object())), c->drawSeq(), Kind::Canvas, c});
    }
    for (TextLabel* l : labels) {
        if (l->text.empty() || Canvas::FindFor(l->object())) continue;
        items_.push_back({SortKey(l->sortingOrder, proj(l->object())), l->drawSeq(), Kind::Label, l});
    }
    (void)view;
}

void WorldRenderer::Build(const Camera& camera, int w, int h, TextureSource& textures, DrawList& out) {
    View v;
    Vec3 c = camera.object().position();
    v.cx = c.x;
    v.cy = c.y;
    v.ppu = float(h) / (2 * camera.orthographicSize);
    v.halfW = float(w) * 0.5f;
    v.halfH = float(h) * 0.5f;
    v.minX = c.x - v.halfW / v.ppu;
    v.maxX = c.x + v.halfW / v.ppu;
    v.minY = c.y - v.halfH / v.ppu;
    v.maxY = c.y + v.halfH / v.ppu;
    Collect(camera, v);
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });
    for (const Item& it : items_) {
        switch (it.kind) {
        case Kind::Sprite: EmitSprite(*static_cast<SpriteRenderer*>(it.what), v, textures, out); break;
        case Kind::Tiled: EmitTiled(*static_cast<TiledRenderer*>(it.what), v, textures, out); break;
        case Kind::Particles: EmitParticles(*static_cast<ParticleSystem*>(it.what), v, textures, out); break;
        case Kind::Canvas: EmitCanvas(*static_cast<Canvas*>(it.what), v, textures, out); break;
        case Kind::Label: EmitLabel(*static_cast<TextLabel*>(it.what), v, textures, out); break;
        }
    }
}

TexRegion WorldRenderer::SpriteRegion(const std::string& path, float pixelSize, TextureSource& t) {
    int bucket = RasterBucket(pixelSize);
    if (lastSource_ == &t && bucket == lastBucket_ && path == lastPath_) return lastRegion_;
    lastRegion_ = path.empty() ? t.Solid() : t.Sprite(path, pixelSize);
    // A missing picture still shows its object: a plain tinted rectangle.
    if (!lastRegion_) lastRegion_ = t.Solid();
    lastPath_ = path;
    lastBucket_ = bucket;
    lastSource_ = &t;
    return lastRegion_;
}

void WorldRenderer::EmitSprite(const SpriteRenderer& s, const View& v, TextureSource& t, DrawList& out) {
    const SceneObject& o = s.object();
    Vec3 pos = o.position();
    Vec3 scale = o.lossyScale();
    float hx = s.size.x * scale.x * 0.5f, hy = s.size.y * scale.y * 0.5f;
    float radius = std::sqrt(hx * hx + hy * hy);
    if (pos.x + radius < v.minX || pos.x - radius > v.maxX || pos.y + radius < v.minY || pos.y - radius > v.maxY)
        return;
    TexRegion r = SpriteRegion(s.sprite, 2 * std::max(std::fabs(hx), std::fabs(hy)) * v.ppu, t);
    if (!r) return;
    float u0 = r.u0, u1 = r.u1, v0 = r.v0, v1 = r.v1;
    if (s.flipX) std::swap(u0, u1);
    if (s.flipY) std::swap(v0, v1);
    SDL_Color c = DrawList::ToSdl(s.color);
    float rot = o.rotation();
    if (rot == 0) {
        Vec2 a = v.Px(pos.x - hx, pos.y + hy), b = v.Px(pos.x + hx, pos.y - hy);
        out.Rect(r.texture, a.x, a.y, b.x, b.y, u0, v0, u1, v1, c);
        return;
    }
    float cs = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
    auto corner = [&](float lx, float ly) { return v.Px(pos.x + lx * cs - ly * sn, pos.y + lx * sn + ly * cs); };
    Vec2 p[4] = {corner(-hx, hy), corner(hx, hy), corner(hx, -hy), corner(-hx, -hy)};
    Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    out.Quad(r.texture, p, uv, c);
}

// Texture repeat by tiles: only the tiles that meet the view are emitted, edge tiles cut with
// their UVs. Offsets follow the usual convention: +x samples further right in the texture.
void WorldRenderer::EmitTiled(const TiledRenderer& s, const View& v, TextureSource& t, DrawList& out) {
    const SceneObject& o = s.object();
    Vec3 pos = o.position();
    Vec3 scale = o.lossyScale();
    float w = std::fabs(s.size.x * scale.x), h = std::fabs(s.size.y * scale.y);
    float tw = std::fabs(s.tileSize.x * scale.x), th = std::fabs(s.tileSize.y * scale.y);
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
    float left = pos.x - w * 0.5f, bottom = pos.y - h * 0.5f;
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
    for (float ky = std::floor(sy0); ky < sy1; ky += 1) {
        float a = std::max(sy0, ky), b = std::min(sy1, ky + 1);
        float wyA = bottom + (a - s.textureOffset.y) * th, wyB = bottom + (b - s.textureOffset.y) * th;
        // v runs down the texture while y runs up.
        float vA = r.v1 - (a - ky) * dv, vB = r.v1 - (b - ky) * dv;
        for (float kx = std::floor(sx0); kx < sx1; kx += 1) {
            float l = std::max(sx0, kx), rr = std::min(sx1, kx + 1);
            float wxL = left + (l - s.textureOffset.x) * tw, wxR = left + (rr - s.textureOffset.x) * tw;
            Vec2 tl = v.Px(wxL, wyB), br = v.Px(wxR, wyA);
            out.Rect(r.texture, tl.x, tl.y, br.x, br.y, r.u0 + (l - kx) * du, vB, r.u0 + (rr - kx) * du, vA, c);
        }
    }
}

void WorldRenderer::EmitParticles(const ParticleSystem& ps, const View& v, TextureSource& t, DrawList& out) {
    float biggest = std::max(ps.sizeStart, ps.sizeEnd) * v.ppu;
    TexRegion r = ps.sprite.empty() ? t.SoftDot() : SpriteRegion(ps.sprite, biggest, t);
    if (!r) r = t.Solid();
    if (!r) return;
    Vec2 uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
    for (const Particle& p : ps.particles()) {
        float h = p.size * 0.5f;
        if (h <= 0) continue;
        if (p.position.x + h * 1.5f < v.minX || p.position.x - h * 1.5f > v.maxX ||
            p.position.y + h * 1.5f < v.minY || p.position.y - h * 1.5f > v.maxY)
            continue;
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
        float cs = std::cos(p.rotation * kDeg2Rad) * h, sn = std::sin(p.rotation * kDeg2Rad) * h;
        Vec2 q[4] = {v.Px(p.position.x - cs - sn, p.position.y - sn + cs), v.Px(p.position.x + cs - sn, p.position.y + sn + cs),
                     v.Px(p.position.x + cs + sn, p.position.y + sn - cs), v.Px(p.position.x - cs + sn, p.position.y - sn - cs)};
        out.Quad(r.texture, q, uv, c);
    }
}

void WorldRenderer::EmitCanvas(Canvas& c, const View& v, TextureSource& t, DrawList& out) {
    UIMapping map;
    map.ox = v.halfW - v.cx * v.ppu;
    map.oy = v.halfH + v.cy * v.ppu;
    map.sx = map.sy = v.ppu;
    map.unit = std::fabs(c.object().lossyScale().x);
    UIRenderer::DrawCanvas(c, map, t, out);
}

void WorldRenderer::EmitLabel(const TextLabel& l, const View& v, TextureSource& t, DrawList& out) {
    Vec3 p = l.object().position();
    if (p.x < v.minX - 20 || p.x > v.maxX + 20 || p.y < v.minY - 20 || p.y > v.maxY + 20) return;
    UIMapping map;
    map.ox = v.halfW - v.cx * v.ppu;
    map.oy = v.halfH + v.cy * v.ppu;
    map.sx = map.sy = v.ppu;
    // World labels size their font in world units x 100.
    map.unit = std::fabs(l.object().lossyScale().y) / 100.0f;
    UIRenderer::DrawLabel(l, map, nullptr, t, out);
}

}  // namespace platform
