#pragma once
// A screen-space canvas: 1080 x 1920 reference units scaled to the window. The short side is
// matched so the reference area always fits; the long side gains room on other aspects.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/ActiveList.h"

namespace platform {

class UIRect;

class Canvas : public Behaviour {
public:
    Canvas() { SetSteps(kFrame); }
    Vec2 referenceSize{1080, 1920};
    int sortOrder = 0;
    // A world-space canvas (a health bar above a character) lives in world units: its units
    // are scaled by worldScale and it follows its object's transform.
    bool worldSpace = false;
    float worldScale = 0.01f;
    // Safe-area insets of the screen in pixels (left, bottom, right, top), set by the back end.
    float safeLeft = 0, safeBottom = 0, safeRight = 0, safeTop = 0;

    Vec2 size() const { return size_; }             // canvas units
    float scaleFactor() const { return scale_; }    // pixels per canvas unit
    void SetScreenSize(int pixelWidth, int pixelHeight);
    Vec2 ScreenToCanvas(Vec2 pixelsTopLeft) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    void Layout();

    void OnCreate() override;
    void OnFirstFrame() override { Layout(); }
    void OnFrame() override;
    void OnActivate() override { ActiveList<Canvas>::Add(this, drawSlot_); }
    void OnDeactivate() override { ActiveList<Canvas>::Remove(drawSlot_); }
    ~Canvas() override { ActiveList<Canvas>::Remove(drawSlot_); }
    // A size change is waiting for the next layout (the back end lays out before drawing).
    bool layoutDirty() const { return dirty_; }
    uint32_t drawSeq() const { return drawSeq_; }

    static Canvas* FindFor(const class SceneObject& o);

private:
    void LayoutChildren(class SceneObject& parent, Vec2 min, Vec2 size);
    Vec2 size_{1080, 1920};
    float scale_ = 0.5f;
    int screenW_ = 540, screenH_ = 960;
    bool dirty_ = true;
    friend class ActiveList<Canvas>;
    int32_t drawSlot_ = -1;
    uint32_t drawSeq_ = NextDrawSeq();
};

}  // namespace platform
