/*
 * Computes a canvas's scale and places the UIRects below it. SetScreenSize only updates the scale
 * and marks the canvas dirty; Layout, run from OnFrame or by a caller, then walks the children
 * from parent to child. Each rectangle is stored in canvas units, and its pivot becomes the
 * object's position.
 */
#include "platform/ui/Canvas.h"
#include <algorithm>
#include "platform/core/SceneObject.h"
#include "platform/ui/UIRect.h"

namespace platform {

// From the object's current position: game code moves some UI objects (the joystick) by hand.
bool UIRect::Contains(Vec2 p) const {
    // The edges count as inside on all four sides.
    Vec2 pos = object().position().xy();
    Vec2 min{pos.x - rectSize.x * pivot.x, pos.y - rectSize.y * pivot.y};
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + rectSize.x && p.y <= min.y + rectSize.y;
}

void Canvas::SetScreenSize(int w, int h) {
    // A dirty canvas is recomputed even at an unchanged size, so the first call takes effect when
    // the window matches the default 540 x 960.
    if (w <= 0 || h <= 0 || (w == screenW_ && h == screenH_ && !dirty_)) return;
    screenW_ = w;
    screenH_ = h;
    // The smaller ratio wins: 1080 x 2400 pixels against 1080 x 1920 gives scale 1, not 1.25, and
    // a canvas of 1080 x 2400 units.
    scale_ = std::min(float(w) / referenceSize.x, float(h) / referenceSize.y);
    size_ = {float(w) / scale_, float(h) / scale_};
    dirty_ = true;
}

// Pixels count down from the top and canvas units up from the bottom, so y is flipped.
Vec2 Canvas::ScreenToCanvas(Vec2 p) const { return {p.x / scale_, (float(screenH_) - p.y) / scale_}; }
Vec2 Canvas::CanvasToScreen(Vec2 c) const { return {c.x * scale_, float(screenH_) - c.y * scale_}; }

void Canvas::OnCreate() {
    if (worldSpace) object().SetLocalScale({worldScale, worldScale, 1});
}

void Canvas::OnFrame() {
    if (dirty_) Layout();
}

void Canvas::Layout() {
    dirty_ = false;
    if (worldSpace) {
        // World-space canvases keep their authored reference size and sit centred on their object.
        size_ = referenceSize;
        LayoutChildren(object(), {-size_.x * 0.5f, -size_.y * 0.5f}, size_);
        return;
    }
    LayoutChildren(object(), {0, 0}, size_);
}

void Canvas::LayoutChildren(SceneObject& parent, Vec2 pmin, Vec2 psize) {
    for (auto* c : parent.children()) {
        auto* r = c->GetComponent<UIRect>();
        // A child without a UIRect passes its parent's rectangle on to its own children.
        Vec2 cmin = pmin, csize = psize;
        if (r) {
            if (r->stretch) {
                float l = r->marginLeft, b = r->marginBottom, rt = r->marginRight, t = r->marginTop;
                if (r->respectSafeArea) {
                    // Insets come in pixels and are divided into canvas units.
                    l += safeLeft / scale_; b += safeBottom / scale_; rt += safeRight / scale_; t += safeTop / scale_;
                }
                cmin = {pmin.x + l, pmin.y + b};
                csize = {psize.x - l - rt, psize.y - b - t};
            } else {
                Vec2 anchorPt{pmin.x + psize.x * r->anchor.x, pmin.y + psize.y * r->anchor.y};
                Vec2 offset = r->offset;
                if (r->respectSafeArea) {
                    // Insets move only rectangles anchored at the top or bottom edge; the side
                    // insets are ignored here.
                    if (r->anchor.y >= 0.99f) offset.y -= safeTop / scale_;
                    if (r->anchor.y <= 0.01f) offset.y += safeBottom / scale_;
                }
                Vec2 pivotPt = anchorPt + offset;
                csize = r->size;
                cmin = {pivotPt.x - csize.x * r->pivot.x, pivotPt.y - csize.y * r->pivot.y};
            }
            r->rectMin = cmin;
            r->rectSize = csize;
            Vec2 pivotPt{cmin.x + csize.x * r->pivot.x, cmin.y + csize.y * r->pivot.y};
            Vec3 at{pivotPt.x, pivotPt.y, 0};
            // Done before the recursion, so moving this object cannot disturb children already
            // placed.
            c->SetPosition(worldSpace ? object().TransformPoint(at) : at);
        }
        LayoutChildren(*c, cmin, csize);
    }
}

Canvas* Canvas::FindFor(const SceneObject& o) { return o.GetComponentInParent<Canvas>(); }

}  // namespace platform
