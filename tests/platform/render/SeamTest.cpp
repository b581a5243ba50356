// Pictures that meet edge to edge: repeating ground tiles and nine-sliced buttons, rendered
// headless and checked along the joins, where filtering faults show up as lines.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Presentation.h"
#include "platform/render/TiledRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "support/HeadlessVideo.h"

using namespace platform;
using testsupport::Near;
using testsupport::PixelAt;
using testsupport::Rgb;

namespace {

constexpr Rgb kGrass{0x5a, 0x8a, 0x3e};

struct GroundCase {
    const char* what;
    float orthoSize;
    Vec2 camera;
    float tile;
};

}  // namespace

// The screen is covered by a single-colour tile repeated; any pixel of another colour is a seam
// (the transparent atlas gap or the clear colour showing through between two tiles).
TEST(Seams, RepeatedGroundTilesLeaveNoLineWhereTheyMeet) {
    testsupport::UseDummyDrivers();
    testsupport::UseTestData();
    const GroundCase cases[] = {
        {"tile joins on whole pixels", 8, {0, 0}, 4},
        {"joins between pixels", 8, {0.37f, -0.61f}, 4},
        {"odd zoom, big tiles", 7.3f, {1.13f, 2.71f}, 8},
        {"many small tiles", 9, {-0.2f, 0.45f}, 1.7f},
    };
    for (const GroundCase& c : cases) {
        Engine engine;
        auto* camObj = engine.CreateObject("Main Camera");
        camObj->SetPosition({c.camera.x, c.camera.y, -10});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = c.orthoSize;
        cam->backgroundColor = {1, 0, 1, 1};  // magenta shows through any gap
        auto* g = engine.CreateObject("Ground");
        auto* t = g->AddComponent<TiledRenderer>();
        t->sprite = "sprites/test/grass.svg";
        t->size = {64, 64};
        t->tileSize = {c.tile, c.tile};
        t->textureOffset = {0.31f, 0.77f};
        PresentationConfig cfg;
        cfg.headless = true;
        cfg.width = 270;
        cfg.height = 480;
        Presentation p(engine, cfg);
        SDL_Surface* s = p.Capture();
        ASSERT_NE(s, nullptr);
        if (const char* dir = std::getenv("HEXFALL_SEAM_SHOTS")) SDL_SaveBMP(s, (std::string(dir) + "/" + c.what + ".bmp").c_str());
        int bad = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (!Near(PixelAt(s, x, y), kGrass, 3)) {
                    if (bad++ == 0) firstX = x, firstY = y;
                }
        EXPECT_EQ(bad, 0) << c.what << ": first off-colour pixel at (" << firstX << ", " << firstY << ") is "
                          << (bad ? testsupport::ToString(PixelAt(s, firstX, firstY)) : "");
        SDL_FreeSurface(s);
    }
}

namespace {

struct SliceCase {
    const char* what;
    Vec2 size;       // canvas units
    float border;    // source units, all sides
    float top, bottom;  // per-side overrides (negative: the border)
};

}  // namespace

// Nine-sliced buttons over a black screen: inside the button every pixel is the art (no white
// band from a centre row with no texels, no black gap between slices).
TEST(Seams, SlicedButtonsHaveNoStripOrGap) {
    testsupport::UseDummyDrivers();
    testsupport::UseTestData();
    const SliceCase cases[] = {
        {"borders as authored", {600, 150}, 32, -1, -1},
        {"borders taller than half the art", {600, 150}, 48, -1, -1},
        {"button shorter than two borders", {600, 44}, 32, -1, -1},
        {"odd size between pixels", {517, 143}, 32, -1, -1},
        {"tab borders, thin bottom", {440, 150}, 24, 24, 8},
    };
    for (const SliceCase& c : cases) {
        Engine engine;
        engine.CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        auto* co = engine.CreateObject("Canvas");
        co->AddComponent<Canvas>();
        auto* b = engine.CreateObject("Button", co);
        auto* r = b->AddComponent<UIRect>();
        r->size = c.size;
        r->offset = {0.3f, 0.7f};
        auto* img = b->AddComponent<Image>();
        img->sprite = "sprites/test/button.svg";
        img->type = ImageType::Sliced;
        img->sliceBorder = c.border;
        img->sliceTop = c.top;
        img->sliceBottom = c.bottom;
        PresentationConfig cfg;
        cfg.headless = true;
        cfg.width = 540;
        cfg.height = 960;
        Presentation p(engine, cfg);
        SDL_Surface* s = p.Capture();
        ASSERT_NE(s, nullptr);
        // 0.5 pixels per canvas unit, centred; keep clear of the rounded corners.
        float hw = c.size.x * 0.25f, hh = c.size.y * 0.25f;
        int x0 = int(270 - hw + 12), x1 = int(270 + hw - 12), y0 = int(480 - hh + 3), y1 = int(480 + hh - 3);
        int white = 0, black = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb px = PixelAt(s, x, y);
                if (px.r > 200 && px.g > 200 && px.b > 200) ++white;
                if (Near(px, {0, 0, 0}, 6)) ++black;
            }
        EXPECT_EQ(white, 0) << c.what << ": white pixels inside the button";
        EXPECT_EQ(black, 0) << c.what << ": background showing through the button";
        // The middle row is the button's face colour.
        Rgb mid = PixelAt(s, 270, 480);
        EXPECT_TRUE(Near(mid, {0x3d, 0x63, 0xdd}, 40) || c.size.y < 60) << c.what << ": " << testsupport::ToString(mid);
        SDL_FreeSurface(s);
    }
}
