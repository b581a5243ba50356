/*
 * Finds the control under a press and keeps sending that pointer's moves and release to it.
 * PointerDown calls HitTest, which brings the canvases' layout up to date and searches each tree
 * with Pick; the hit is held in target_ together with the ids of its object and canvas.
 * PointerMove and PointerUp both go through Drag, which first asks TargetAlive whether the held
 * hit still stands. A slider follows the pointer from the press onwards, while a button acts only
 * on a release inside its rectangle.
 */
#include "platform/ui/UIInput.h"
#include "platform/ui/ButtonControls.h"
#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIRenderer.h"

namespace platform {
namespace {

enum class Take { No, Control, Block };

// Controls are tested before the picture, so a button whose own Image has raycastTarget counts as
// Control. Once that button is not interactable, the same Image makes the object a Block.
Take Takes(const SceneObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled()) return Take::Control;
    if (auto* s = o.GetComponent<Slider>(); s && s->interactable && s->isActiveAndEnabled()) return Take::Control;
    if (auto* p = o.GetComponent<PointerArea>(); p && p->interactable() && p->isActiveAndEnabled()) return Take::Control;
    if (auto* i = o.GetComponent<Image>(); i && i->raycastTarget && i->isActiveAndEnabled()) return Take::Block;
    return Take::No;
}

// Reverse draw order: later siblings before earlier ones, children before their parent.
SceneObject* Pick(SceneObject& o, Vec2 p, bool isRoot, bool& blocked) {
    auto& kids = o.children();
    for (size_t i = kids.size(); i-- > 0;) {
        SceneObject* c = kids[i];
        // Screen-space canvases nested in this tree are searched separately by HitTest, in their
        // own sort order.
        if (!c->activeInHierarchy() || c->GetComponent<Canvas>()) continue;
        // Children are tried before this object's own rectangle, so a child that sticks out of its
        // parent can still be hit.
        if (SceneObject* hit = Pick(*c, p, false, blocked)) return hit;
    }
    // The canvas's own object never takes a press; otherwise it could cover the canvases below.
    if (isRoot) return nullptr;
    auto* rect = o.GetComponent<UIRect>();
    if (!rect || !rect->isActiveAndEnabled() || !rect->Contains(p)) return nullptr;
    Take t = Takes(o);
    if (t == Take::No) return nullptr;
    blocked = t == Take::Block;
    return &o;
}

void SlideTo(Slider& s, Vec2 p) {
    auto* rect = s.object().GetComponent<UIRect>();
    if (!rect || rect->rectSize.x <= 0) return;
    float left = s.object().position().x - rect->rectSize.x * rect->pivot.x;
    float t = Clamp01((p.x - left) / rect->rectSize.x);
    s.SetValue(s.minValue + (s.maxValue - s.minValue) * t);
}

}  // namespace

UIInput::UIInput(Engine& engine) : engine_(engine) {}

void UIInput::SetScreenSize(int w, int h) {
    // A size with a zero or negative side is ignored and the last usable one stays.
    if (w > 0 && h > 0) width_ = w, height_ = h;
}

void UIInput::PrepareCanvases() {
    for (Canvas* c : UIRenderer::ScreenCanvases()) {
        c->SetScreenSize(width_, height_);
        if (c->layoutDirty()) c->Layout();
    }
}

UIInput::Hit UIInput::HitTest(Vec2 px) {
    PrepareCanvases();
    auto canvases = UIRenderer::ScreenCanvases();
    // ScreenCanvases is sorted in drawing order, so walking it backwards meets the topmost canvas
    // first.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        Vec2 cp = c->ScreenToCanvas(px);
        bool blocked = false;
        SceneObject* o = Pick(c->object(), cp, true, blocked);
        if (!o) continue;
        // A picture that is part of a control (a slider's track, a button's art) hands the
        // press to that control.
        if (blocked)
            for (SceneObject* up = o->parent(); up && up != &c->object(); up = up->parent())
                if (Takes(*up) == Take::Control) return {up, c, cp, false};
        return {o, c, cp, blocked};
    }
    return {};
}

// Handlers may destroy the pressed object or switch scenes: check before touching it.
bool UIInput::TargetAlive() const {
    if (!target_.object) return false;
    bool obj = false, canvas = false;
    for (auto& o : engine_.objects()) {
        // The id is compared as well as the address, since a new object may be allocated where a
        // destroyed one was.
        if (o.get() == target_.object && o->id() == targetId_) obj = true;
        if (o.get() == &target_.canvas->object() && o->id() == canvasId_) canvas = true;
    }
    return obj && canvas && target_.object->activeInHierarchy();
}

void UIInput::PointerDown(Vec2 px) {
    Input::FeedPointerDown(px);
    if (down_) return;  // one pointer at a time
    down_ = true;
    Hit h = HitTest(px);
    // down_ stays true with an empty target, so later moves reach only Input until the pointer is
    // lifted.
    if (!h.object || h.blocked) {
        target_ = {};
        return;
    }
    // Too soon after the button appeared: the press is nobody's, not even what lies beneath.
    if (auto* b = h.object->GetComponent<Button>(); b && !b->AcceptsPressAt(engine_.realtimeSinceStartup())) {
        target_ = {};
        return;
    }
    // Recorded before the control reacts, because Press runs a handler that may destroy the
    // object.
    target_ = h;
    targetId_ = h.object->id();
    canvasId_ = h.canvas->object().id();
    SceneObject& o = *h.object;
    if (auto* b = o.GetComponent<Button>(); b && b->interactable) {
        b->pressed = true;
    } else if (auto* s = o.GetComponent<Slider>(); s && s->interactable) {
        SlideTo(*s, h.canvasPoint);
    } else if (auto* p = o.GetComponent<PointerArea>()) {
        p->Press(h.canvasPoint);
    }
}

void UIInput::Drag(Vec2 px, bool release) {
    if (!TargetAlive()) {
        target_ = {};
        return;
    }
    if (auto* p = target_.object->GetComponent<PointerArea>(); p && !p->pressed()) {
        // Its press ended when it was switched off; the finger's later moves are no one's.
        target_ = {};
        return;
    }
    Vec2 cp = target_.canvas->ScreenToCanvas(px);
    SceneObject& o = *target_.object;
    if (auto* b = o.GetComponent<Button>(); b && b->interactable) {
        auto* rect = o.GetComponent<UIRect>();
        bool inside = rect && rect->Contains(cp);
        // Sliding off the button drops the pressed look and sliding back restores it; releasing
        // outside is no tap.
        b->pressed = inside && !release;
        // Comes after the pressed look is settled, since a tap may run click handlers that remove
        // the button.
        if (release && inside) TapButton(engine_, *b);
    } else if (auto* s = o.GetComponent<Slider>(); s && s->interactable) {
        SlideTo(*s, cp);
    } else if (auto* p = o.GetComponent<PointerArea>()) {
        if (release) p->Release(cp);
        else p->DragTo(cp);
    }
}

void UIInput::PointerMove(Vec2 px) {
    Input::FeedPointerMove(px);
    if (down_ && target_.object) Drag(px, false);
}

void UIInput::PointerUp(Vec2 px) {
    Input::FeedPointerUp(px);
    if (!down_) return;
    down_ = false;
    if (target_.object) {
        // A button that stopped being interactable mid-press still loses its pressed look.
        if (TargetAlive())
            if (auto* b = target_.object->GetComponent<Button>()) b->pressed = false;
        Drag(px, true);
    }
    target_ = {};
}

}  // namespace platform
