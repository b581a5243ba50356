#include "platform/ui/UIRenderer.h"
#include <algorithm>
#include <cmath>
#include "platform/core/SceneObject.h"
#include "platform/render/ActiveList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct PxRect {
    float x0, y0, x1, y1;  // top-left, bottom-right
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

PxRect RectOf(const UIRect& r, const UIMapping& map) {
    Vec2 pos = r.object().position().xy();
    Vec2 size = r.rectSize * map.unit;
    Vec2 min{pos.x - size.x * r.pivot.x, pos.y - size.y * r.pivot.y};
    Vec2 tl = map.Px({min.x, min.y + size.y});
    Vec2 br = map.Px({min.x + size.x, min.y});
    return {tl.x, tl.y, br.x, br.y};
}

// Nine quads: corners keep their size, edges stretch one way, the centre both ways.
// Insets in pixels (l, t, r, b) and in UV units (ul, ut, ur, ub). Slice edges land on whole
// pixels, so neighbouring quads share them exactly (no gap where a rasteriser truncates).
void NineSlice(DrawList& out, const TexRegion& t, PxRect p, float l, float tp, float r, float b, float ul, float ut,
               float ur, float ub, SDL_Color c) {
    float xs[4] = {p.x0, p.x0 + l, p.x1 - r, p.x1};
    float ys[4] = {p.y0, p.y0 + tp, p.y1 - b, p.y1};
    for (float& x : xs) x = std::round(x);
    for (float& y : ys) y = std::round(y);
    float us[4] = {t.u0, t.u0 + ul, t.u1 - ur, t.u1};
    float vs[4] = {t.v0, t.v0 + ut, t.v1 - ub, t.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.Rect(t.texture, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c);
        }
}

// One axis of a sliced picture: source borders a and b (source units) of an art `native` long,
// shown `scale` pixels per source unit over `span` pixels. The source keeps a centre of at least
// two raster texels, so a stretched centre always samples the art (a centre with no texels would
// stretch whatever the rasteriser makes of an empty source: a white or clear band); the shown
// borders shrink together when the span is shorter than both.
struct SliceAxis {
    float pxA, pxB, uvA, uvB;  // pixels and UV fractions of the region's extent
};
SliceAxis SliceOneAxis(float a, float b, float native, int texels, float scale, float span) {
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    float minCentre = texels > 0 ? 2 * native / float(texels) : 0.0f;
    float room = std::max(native - minCentre, 0.0f);
    if (a + b > room && a + b > 0) {
        float k = room / (a + b);
        a *= k;
        b *= k;
    }
    // Cuts on whole texels: back ends that turn a quad into an integer source rectangle then
    // neither lose nor gain a row.
    auto texel = [&](float v) { return texels > 0 ? std::round(v / native * float(texels)) / float(texels) : v / native; };
    SliceAxis s{a * scale, b * scale, texel(a), texel(b)};
    if (s.pxA + s.pxB > span && s.pxA + s.pxB > 0) {
        float k = span / (s.pxA + s.pxB);
        s.pxA *= k;
        s.pxB *= k;
    }
    return s;
}

// A label on a button (or inside one): the button is not to be seen without it.
bool IsCaption(const TextLabel& label) {
    for (const SceneObject* o = &label.object(); o; o = o->parent())
        if (o->GetComponent<Button>()) return true;
    return false;
}

}  // namespace

UIMapping UIRenderer::ScreenMapping(const Canvas& canvas, int windowHeight) {
    UIMapping map;
    map.ox = 0;
    map.oy = float(windowHeight);
    map.sx = map.sy = canvas.scaleFactor();
    return map;
}

std::vector<Canvas*> UIRenderer::ScreenCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : ActiveList<Canvas>::Items())
        if (!c->worldSpace) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->drawSeq() < b->drawSeq();
    });
    return out;
}

void UIRenderer::Build(int w, int h, TextureSource& textures, DrawList& out) {
    for (Canvas* c : ScreenCanvases()) {
        // Desktop SDL has no safe-area query: no insets.
        c->safeLeft = c->safeBottom = c->safeRight = c->safeTop = 0;
        c->SetScreenSize(w, h);
        if (c->layoutDirty()) c->Layout();
        DrawCanvas(*c, ScreenMapping(*c, h), textures, out);
    }
}

void UIRenderer::Warm(int w, int h, TextureSource& textures) {
    DrawList scratch;
    for (Canvas* c : ScreenCanvases()) {
        c->SetScreenSize(w, h);
        if (c->layoutDirty()) c->Layout();
        DrawTree(c->object(), *c, ScreenMapping(*c, h), textures, scratch, true);
    }
}

void UIRenderer::DrawCanvas(Canvas& canvas, const UIMapping& map, TextureSource& textures, DrawList& out) {
    SceneObject& root = canvas.object();
    if (!root.activeInHierarchy()) return;
    DrawTree(root, canvas, map, textures, out);
}

void UIRenderer::DrawTree(SceneObject& o, const Canvas& canvas, const UIMapping& map, TextureSource& textures,
                          DrawList& out, bool warming) {
    auto* rect = o.GetComponent<UIRect>();
    if (auto* slider = o.GetComponent<Slider>()) {
        if (slider->fill) slider->fill->fillAmount = slider->normalizedValue();
        // The knob rides at the value along the slider's width.
        if (slider->handle && rect)
            if (auto* hr = slider->handle->object().GetComponent<UIRect>()) {
                float v = Clamp01(slider->normalizedValue());
                hr->anchor.x = v;
                SceneObject& h = slider->handle->object();
                Vec3 at = h.position();
                Vec2 min = rect->rectMin;
                float x = min.x + rect->rectSize.x * v + hr->offset.x;
                if (!canvas.worldSpace && at.x != x) {
                    hr->rectMin.x = x - hr->rectSize.x * hr->pivot.x;
                    h.SetPosition({x, at.y, at.z});
                }
            }
    }
    if (rect) {
        if (auto* img = o.GetComponent<Image>(); img && img->enabled())
            DrawImage(*img, *rect, canvas, map, textures, out);
    }
    if (auto* label = o.GetComponent<TextLabel>(); label && label->enabled() && !warming)
        DrawLabel(*label, map, rect, textures, out);
    for (SceneObject* child : o.children()) {
        if (!child->activeInHierarchy() && !warming) continue;
        // A nested canvas draws itself in its own turn.
        if (child->GetComponent<Canvas>()) continue;
        DrawTree(*child, canvas, map, textures, out, warming);
    }
}

void UIRenderer::DrawImage(const Image& img, const UIRect& rect, const Canvas& canvas, const UIMapping& map,
                           TextureSource& textures, DrawList& out) {
    Color color = img.color;
    const std::string* sprite = &img.sprite;
    if (auto* button = img.object().GetComponent<Button>()) {
        if (!button->interactable) {
            color = Mul(color, button->disabledTint);
            if (!button->disabledSprite.empty()) sprite = &button->disabledSprite;
        } else if (button->pressed) {
            color = Mul(color, button->pressedTint);
            if (!button->pressedSprite.empty()) sprite = &button->pressedSprite;
        }
    }
    SDL_Color c = DrawList::ToSdl(color);
    if (c.a == 0) return;
    PxRect p = RectOf(rect, map);
    if (p.w() <= 0 || p.h() <= 0) return;

    float fill = img.type == ImageType::Filled ? Clamp01(img.fillAmount) : 1.0f;
    if (fill <= 0) return;

    if (sprite->empty()) {
        PxRect f = p;
        f.x1 = p.x0 + p.w() * fill;
        float radius = std::min({kCornerRadius * map.unit * map.sx, p.w() * 0.5f, p.h() * 0.5f});
        // Full-width panels and overlays stay square: rounded corners would show at the screen edge.
        if (!canvas.worldSpace && rect.rectSize.x >= canvas.size().x - 0.5f) radius = 0;
        float cornerTexels = 0;
        TexRegion rr = radius >= 1.0f ? textures.RoundedRect(cornerTexels) : TexRegion{};
        if (!rr) {
            TexRegion s = textures.Solid();
            if (s) out.Rect(s.texture, f.x0, f.y0, f.x1, f.y1, s.u0, s.v0, s.u1, s.v1, c);
            return;
        }
        radius = std::min(radius, f.w() * 0.5f);
        float uu = cornerTexels / float(rr.width) * (rr.u1 - rr.u0);
        float vv = cornerTexels / float(rr.height) * (rr.v1 - rr.v0);
        NineSlice(out, rr, f, radius, radius, radius, radius, uu, vv, uu, vv, c);
        return;
    }

    float needed = std::max(p.w(), p.h());
    if (img.type == ImageType::Sliced) {
        // The borders keep their source size; rasterise at the scale they are shown at.
        TexRegion probe = textures.Sprite(*sprite, needed);
        if (probe && probe.nativeWidth > 0)
            needed = std::max(probe.nativeWidth, probe.nativeHeight) * map.unit * map.sx;
    }
    TexRegion t = textures.Sprite(*sprite, needed);
    if (!t) {
        if (t.provisional) return;  // drawn once its raster is made
        TexRegion s = textures.Solid();
        if (s) out.Rect(s.texture, p.x0, p.y0, p.x0 + p.w() * fill, p.y1, s.u0, s.v0, s.u1, s.v1, c);
        return;
    }
    if (img.type == ImageType::Sliced && t.nativeWidth > 0 && t.nativeHeight > 0) {
        auto side = [&](float v) { return v >= 0 ? v : img.sliceBorder; };
        float scale = map.unit * map.sx;
        SliceAxis h = SliceOneAxis(side(img.sliceLeft), side(img.sliceRight), t.nativeWidth, t.width, scale, p.w());
        SliceAxis v = SliceOneAxis(side(img.sliceTop), side(img.sliceBottom), t.nativeHeight, t.height, scale, p.h());
        float du = t.u1 - t.u0, dv = t.v1 - t.v0;
        NineSlice(out, t, p, h.pxA, v.pxA, h.pxB, v.pxB, h.uvA * du, v.uvA * dv, h.uvB * du, v.uvB * dv, c);
        return;
    }
    if (img.preserveAspect && t.nativeWidth > 0 && t.nativeHeight > 0) {
        float aspect = t.nativeWidth / t.nativeHeight;
        float w = p.w(), h = p.h();
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        float cx = (p.x0 + p.x1) * 0.5f, cy = (p.y0 + p.y1) * 0.5f;
        p = {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
    }
    float x1 = p.x0 + p.w() * fill;
    float u1 = t.u0 + (t.u1 - t.u0) * fill;
    out.Rect(t.texture, p.x0, p.y0, x1, p.y1, t.u0, t.v0, u1, t.v1, c);
}

TexRegion UIRenderer::LabelTexture(const TextLabel& label, const TextStyle& st, bool transient,
                                   TextureSource& textures) {
    if (transient) return textures.Text(st, TextWait::MayWait);
    TextLabel::Drawn& drawn = label.drawn_;
    auto made = [&](const TexRegion& t) {
        if (t) {
            drawn.style = st;
            drawn.any = true;
        }
        drawn.framesWaiting = 0;
        return t;
    };
    const bool waitedEnough = drawn.framesWaiting >= kMaxFramesWaiting;
    TexRegion t = textures.Text(st, waitedEnough ? TextWait::MakeNow : TextWait::MayWait);
    if (t || !t.provisional) return made(t);
    // Put off: the previous look stays up meanwhile, if the cache still has it.
    if (drawn.any)
        if (TexRegion before = textures.Text(drawn.style, TextWait::MayWait)) {
            ++drawn.framesWaiting;
            return before;
        }
    // Nothing of this label on screen yet; a button is not shown without its caption.
    if (IsCaption(label)) return made(textures.Text(st, TextWait::MakeNow));
    ++drawn.framesWaiting;
    return t;
}

void UIRenderer::DrawLabel(const TextLabel& label, const UIMapping& map, const UIRect* rect, TextureSource& textures,
                           DrawList& out, bool transient) {
    if (label.text.empty()) {
        label.drawn_.any = false;  // a cleared label shows nothing of its old text later
        return;
    }
    Color col = label.color.Saturated();
    if (col.a <= 0) return;
    float px = label.fontSize * map.unit * map.sy;
    if (px < 1.0f) return;
    TextStyle st;
    st.text = label.text;
    st.pixelSize = int(std::lround(std::min(px, 512.0f)));
    st.bold = label.bold;
    SDL_Color fill = DrawList::ToSdl({col.r, col.g, col.b, 1});
    st.r = fill.r, st.g = fill.g, st.b = fill.b;
    if (label.outline && label.outlineWidth > 0) {
        int o = int(std::lround(label.outlineWidth * map.unit * map.sy));
        if (o > 0) {
            SDL_Color oc = DrawList::ToSdl(label.outlineColor);
            st.outline = true;
            st.outlineR = oc.r, st.outlineG = oc.g, st.outlineB = oc.b, st.outlineA = oc.a;
            st.outlinePixels = o;
        }
    }
    st.align = label.alignment == TextAlign::Left ? 0 : label.alignment == TextAlign::Center ? 1 : 2;
    PxRect r{};
    if (rect) {
        r = RectOf(*rect, map);
        if (label.wrap && r.w() >= 1) st.wrapWidth = int(r.w());
    }
    TexRegion t = LabelTexture(label, st, transient, textures);
    if (!t) return;
    float w = float(t.width), h = float(t.height);
    float x, y;
    if (rect) {
        x = st.align == 0 ? r.x0 : st.align == 1 ? (r.x0 + r.x1 - w) * 0.5f : r.x1 - w;
        y = (r.y0 + r.y1 - h) * 0.5f;
    } else {
        Vec2 at = map.Px(label.object().position().xy());
        x = st.align == 0 ? at.x : st.align == 1 ? at.x - w * 0.5f : at.x - w;
        y = at.y - h * 0.5f;
    }
    // Whole pixels keep glyphs crisp.
    x = std::round(x);
    y = std::round(y);
    SDL_Color c{255, 255, 255, DrawList::ToSdl(col).a};
    out.Rect(t.texture, x, y, x + w, y + h, t.u0, t.v0, t.u1, t.v1, c);
}

}  // namespace platform
