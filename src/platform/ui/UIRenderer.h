#pragma once
// Draws canvases: each tree in hierarchy order (a parent before its children, later siblings on
// top), only active objects. Screen-space canvases are drawn over the world by sortOrder;
// world-space canvases are drawn by the world pass through the camera.
#include <vector>
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureSource.h"

namespace platform {

class Canvas;
class Image;
class SceneObject;
class TextLabel;
class UIRect;

// From the units of a canvas tree (canvas units, or world units for world-space canvases) to
// pixels: x' = ox + sx * x, y' = oy - sy * y. `unit` converts canvas units (rect sizes, font
// sizes) into the tree's position units.
struct UIMapping {
    float ox = 0, oy = 0, sx = 1, sy = 1;
    float unit = 1;
    Vec2 Px(Vec2 p) const { return {ox + sx * p.x, oy - sy * p.y}; }
};

class UIRenderer {
public:
    // Active screen-space canvases in draw order (sortOrder, then creation).
    static std::vector<Canvas*> ScreenCanvases();
    // A screen canvas's units to the pixels of a window `windowHeight` tall.
    static UIMapping ScreenMapping(const Canvas& canvas, int windowHeight);
    // Gives every screen canvas the output size (and zero safe-area insets), lays out what
    // changed, and draws them in order.
    static void Build(int pixelWidth, int pixelHeight, TextureSource& textures, DrawList& out);
    static void DrawCanvas(Canvas& canvas, const UIMapping& map, TextureSource& textures, DrawList& out);
    // Asks `textures` for the sprite of every image on the screen canvases at the size it is
    // shown at, hidden parts too, and draws nothing: their rasters are ready before they open.
    // Labels are left out (their text is often set only when shown).
    static void Warm(int pixelWidth, int pixelHeight, TextureSource& textures);
    // A label anchored at its object's position, or placed inside `rect` when given. A label
    // whose text changed in a frame out of time shows its previous text until the new one is
    // made, a few frames at most; a button's caption with nothing to show is made at once. A
    // `transient` label (a damage number in the world) is new each time and never shown stale:
    // it is left out until made.
    static void DrawLabel(const TextLabel& label, const UIMapping& map, const UIRect* rect, TextureSource& textures,
                          DrawList& out, bool transient = false);
    // Frames a changed label may show its previous text before its new one is made regardless.
    static constexpr int kMaxFramesWaiting = 3;
    // Corner radius of colour-only images, in canvas units.
    static constexpr float kCornerRadius = 12.0f;

private:
    static void DrawTree(SceneObject& o, const Canvas& canvas, const UIMapping& map, TextureSource& textures,
                         DrawList& out, bool warming = false);
    static TexRegion LabelTexture(const TextLabel& label, const TextStyle& style, bool transient,
                                  TextureSource& textures);
    static void DrawImage(const Image& image, const UIRect& rect, const Canvas& canvas, const UIMapping& map,
                          TextureSource& textures, DrawList& out);
};

}  // namespace platform
