// Headless software-rendered frames of a small scene, checked pixel by pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Presentation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TiledRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "support/HeadlessVideo.h"

using namespace platform;
using testsupport::Near;
using testsupport::PixelAt;
using testsupport::Rgb;

namespace {

// 270 x 480 pixels, orthographic size 6: 40 pixels per unit, world (0, 0) at pixel (135, 240).
constexpr int kW = 270, kH = 480;
// The camera's clear colour of 0.1 per channel: 0.1 x 255 = 25.5, rounded to 26.
constexpr Rgb kBackground{26, 26, 26};

// An engine with one camera at the world origin, to which each test adds its objects. Tests
// declare it before their Presentation, so the engine is still alive when the Presentation that
// refers to it is destroyed.
struct Scene {
    Engine engine;
    Scene() {
        // The drivers and the data folder are set here, in the constructor, so they are in place
        // before a test builds its Presentation.
        testsupport::UseDummyDrivers();
        testsupport::UseTestData();
        auto* camObj = engine.CreateObject("Main Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 6;
        cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        cam->transparencySortMode = TransparencySortMode::CustomAxis;
        cam->transparencySortAxis = {0, 1, 0};
    }
    // Adds one sprite object and returns its renderer, so that a caller can still set a flip or
    // reach the object to turn it.
    SpriteRenderer* Sprite(const char* name, const char* path, Vec2 at, Color color = Color::White(), int order = 0) {
        auto* o = engine.CreateObject(name);
        o->SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = path;
        s->color = color;
        s->sortingOrder = order;
        return s;
    }
};

// World to pixel for a kW x kH capture with the camera at the origin; y is negated because pixel
// rows count downwards. World (1.5, -1.5) gives 135 + 60 = 195 and 240 + 60 = 300. Tests with a
// smaller screen must read pixels directly.
Vec2 Px(float x, float y) { return {135 + x * 40, 240 - y * 40}; }

Rgb At(SDL_Surface* s, float wx, float wy) {
    Vec2 p = Px(wx, wy);
    return PixelAt(s, int(p.x), int(p.y));
}

// Lays the objects out so that each feature can be read at a known point. The probes in the tests
// below repeat these positions as plain numbers, so moving or resizing an object here means
// changing them too.
void BuildTestScene(Scene& sc) {
    // Tinted: red picture times (0.5, 1, 1).
    sc.Sprite("tinted", "sprites/test/red.svg", {-1.5f, 4}, {0.5f, 1, 1, 1});
    // Tint channels above 1 saturate instead of wrapping.
    sc.Sprite("bright", "sprites/test/white.svg", {-1.5f, -1.5f}, {3, 0.25f, 0, 1});
    // Asymmetric picture (blue left, green right): plain, flipped, rotated a quarter turn.
    sc.Sprite("plain", "sprites/test/halves.svg", {1.5f, 2.5f});
    sc.Sprite("flipped", "sprites/test/halves.svg", {1.5f, 4})->flipX = true;
    // A positive angle turns counter-clockwise: the blue left half ends up below and the green
    // right half above.
    sc.Sprite("turned", "sprites/test/halves.svg", {-1.5f, 2.5f})->object().SetRotation(90);
    // Sorting order beats creation order: blue (order 1) made first still covers red (order 0).
    sc.Sprite("blue", "sprites/test/white.svg", {-1.2f, 1}, {0, 0, 1, 1}, 1);
    // Only 0.3 units (12 pixels) from the blue square, so the two overlap but red still shows
    // alone at its left edge.
    sc.Sprite("red", "sprites/test/white.svg", {-1.5f, 1}, {1, 0, 0, 1}, 0);
    // Same order: along the sort axis (0, 1, 0) the lower sprite is in front, whatever the
    // creation order.
    sc.Sprite("yellow", "sprites/test/white.svg", {1.5f, 1.0f}, {1, 1, 0, 1});
    // Made after yellow and 0.2 units higher. If creation order decided, green would cover yellow
    // at y = 1.1, where both lie; at y = 1.6 only green reaches.
    sc.Sprite("green", "sprites/test/white.svg", {1.5f, 1.2f}, {0, 1, 0, 1});
    // Repeating ground strip: one tile per unit, scrolled by half a tile.
    auto* g = sc.engine.CreateObject("ground");
    // With the size of 2 x 1 below, the strip spans x from 0.5 to 2.5 and y from -2 to -1.
    g->SetPosition({1.5f, -1.5f});
    auto* t = g->AddComponent<TiledRenderer>();
    t->sprite = "sprites/test/halves.svg";
    t->size = {2, 1};
    t->tileSize = {1, 1};
    t->textureOffset = {0.5f, 0};
    t->sortingOrder = 0;
    // A world label (font size in world units x 100).
    auto* lo = sc.engine.CreateObject("label");
    lo->SetPosition({0, -3});
    auto* l = lo->AddComponent<TextLabel>();
    l->text = "42";
    // 100 is one world unit, so 40 pixels on the test screen.
    l->fontSize = 100;
    l->color = {1, 1, 0.2f, 1};
    // A burst of soft particles.
    auto* po = sc.engine.CreateObject("sparks");
    po->SetPosition({2.5f, -4.5f});
    auto* ps = po->AddComponent<ParticleSystem>();
    // Started by hand below instead, once the burst, size and colour are set. With an emission
    // rate of 0 the burst of 12 is the only source of particles.
    ps->playOnActivate = false;
    ps->burstCount = 12;
    ps->emissionRate = 0;
    ps->sizeStart = 0.6f;
    ps->colorStart = {1, 0.5f, 0, 1};
    ps->Play();
    // UI: a plain panel near the bottom with a label on it.
    auto* co = sc.engine.CreateObject("Canvas");
    co->AddComponent<Canvas>();
    auto* panel = sc.engine.CreateObject("panel", co);
    auto* pr = panel->AddComponent<UIRect>();
    // Centred across and a tenth of the height up from the bottom: 48 of 480 pixels, so the centre
    // is at row 432.
    pr->anchor = {0.5f, 0.1f};
    pr->size = {600, 160};
    panel->AddComponent<Image>()->color = {0, 0.5f, 1, 1};
    auto* text = sc.engine.CreateObject("text", panel);
    auto* tr = text->AddComponent<UIRect>();
    // Fills the panel, so the text is placed relative to it and needs no position of its own.
    tr->stretch = true;
    auto* tl = text->AddComponent<TextLabel>();
    tl->text = "PLAY";
    tl->fontSize = 100;
}

// Counts pixels more than 8 off the given colour. The right and bottom bounds are exclusive, and
// callers keep the rectangle inside the surface.
int CountDifferent(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgb from) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(PixelAt(s, x, y), from, 8)) ++n;
    return n;
}

}  // namespace

TEST(Presentation, HeadlessSceneHasTheExpectedPixels) {
    Scene sc;
    BuildTestScene(sc);
    PresentationConfig cfg;
    cfg.headless = true;
    cfg.width = kW;
    cfg.height = kH;
    // No step is run before the capture, so the picture shows the scene just as it was built.
    Presentation p(sc.engine, cfg);
    EXPECT_FALSE(p.hasWindow());
    SDL_Surface* s = p.Capture();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, kW);
    ASSERT_EQ(s->h, kH);
    // Saved before the probes run, so the picture is there to look at when one of them fails; its
    // path goes into the test report.
    std::string shot = ::testing::TempDir() + "hexfall_render_scene.png";
    IMG_SavePNG(s, shot.c_str());
    RecordProperty("screenshot", shot);

    struct Probe {
        const char* what;
        float x, y;
        Rgb expected;
    };
    // Points are in world units and lie well inside one flat colour, away from edges where
    // filtering mixes neighbours. Expected tints are picture times colour: 0.5 x 255 gives 128 for
    // the tinted red, while the bright square's 3, 0.25 and 0 give 255 (capped), 64 and 0.
    const Probe probes[] = {
        {"background", 0, 5.5f, kBackground},
        {"tinted red", -1.5f, 4, {128, 0, 0}},
        {"saturated tint", -1.5f, -1.5f, {255, 64, 0}},
        {"plain left half", 1.25f, 2.5f, {0, 0, 255}},
        {"plain right half", 1.75f, 2.5f, {0, 255, 0}},
        {"flipped left half", 1.25f, 4, {0, 255, 0}},
        {"flipped right half", 1.75f, 4, {0, 0, 255}},
        {"turned: left half now below", -1.5f, 2.25f, {0, 0, 255}},
        {"turned: right half now above", -1.5f, 2.75f, {0, 255, 0}},
        {"higher order on top", -1.35f, 1, {0, 0, 255}},
        {"red outside the overlap", -1.85f, 1, {255, 0, 0}},
        {"lower on the axis in front", 1.5f, 1.1f, {255, 255, 0}},
        {"farther on the axis behind", 1.5f, 1.6f, {0, 255, 0}},
        // Tiles start at x = 0.5; the offset of half a tile shows the green half first.
        {"tile 1, first quarter", 0.75f, -1.5f, {0, 255, 0}},
        {"tile 1, third quarter", 1.25f, -1.5f, {0, 0, 255}},
        {"tile 2, first quarter", 1.75f, -1.5f, {0, 255, 0}},
        {"tile 2, third quarter", 2.25f, -1.5f, {0, 0, 255}},
        {"outside the strip", 2.75f, -1.5f, kBackground},
    };
    for (const Probe& pr : probes) {
        Rgb got = At(s, pr.x, pr.y);
        EXPECT_TRUE(Near(got, pr.expected)) << pr.what << ": got " << testsupport::ToString(got) << " expected "
                                            << testsupport::ToString(pr.expected);
    }
    // Particles: soft dots around the emitter, brightest at the centre.
    Rgb spark = At(s, 2.5f, -4.5f);
    EXPECT_GT(spark.r, 150);
    // The orange particles have no blue, while the background is an even grey; the gap between red
    // and blue shows that the colour comes from the particles.
    EXPECT_GT(spark.r, spark.b + 100);
    // World label: glyph pixels around (0, -3), nothing of it far away.
    Vec2 c = Px(0, -3);
    // The label's centre is at pixel (135, 360), so the box is 80 x 50 pixels around it. Only the
    // presence of glyphs is checked, not their shape.
    EXPECT_GT(CountDifferent(s, int(c.x) - 40, int(c.y) - 25, int(c.x) + 40, int(c.y) + 25, kBackground), 100);
    // UI panel: canvas scale 0.25 (270 / 1080), so 150 x 40 pixels centred at (135, 432).
    EXPECT_TRUE(Near(PixelAt(s, 70, 432), {0, 128, 255})) << testsupport::ToString(PixelAt(s, 70, 432));
    // The panel's top edge is at 432 - 20 = 412, so row 410 is just outside it.
    EXPECT_TRUE(Near(PixelAt(s, 135, 410), kBackground)) << "above the panel";
    // Rounded corners: the very corner pixel is not the panel colour.
    EXPECT_FALSE(Near(PixelAt(s, 60, 412), {0, 128, 255}));
    // Four pixels in from both edges is already panel colour, which keeps the rounding small.
    EXPECT_TRUE(Near(PixelAt(s, 64, 416), {0, 128, 255}));
    // Its label: white glyphs inside the panel.
    int white = 0;
    // This box lies wholly inside the blue panel, so white pixels in it can only come from the
    // label.
    for (int y = 414; y < 450; ++y)
        for (int x = 95; x < 175; ++x)
            if (Near(PixelAt(s, x, y), {255, 255, 255}, 10)) ++white;
    EXPECT_GT(white, 40);
    SDL_FreeSurface(s);
}

TEST(Presentation, SameSceneGivesTheSameBytes) {
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        // Scene and Presentation are built anew for each run, so a difference would come from
        // state that outlives them or from anything random in the drawing.
        Scene sc;
        BuildTestScene(sc);
        PresentationConfig cfg;
        cfg.headless = true;
        cfg.width = kW;
        cfg.height = kH;
        Presentation p(sc.engine, cfg);
        SDL_Surface* s = p.Capture();
        ASSERT_NE(s, nullptr);
        // Copied before the surface is freed, since the pixels belong to it. The length uses the
        // pitch, which may be larger than the width times the pixel size.
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + s->pitch * s->h);
        SDL_FreeSurface(s);
        if (run == 0) first = bytes;
        else EXPECT_TRUE(bytes == first) << "two renders of one scene differ";
    }
}

// Only the given objects, over the given background, without the screen's canvases: the red
// square under the blue one shows whole, and nothing else is drawn; the next full frame is as before.
TEST(Presentation, CaptureOnlyDrawsJustTheGivenObjects) {
    Scene sc;
    BuildTestScene(sc);
    PresentationConfig cfg;
    cfg.headless = true;
    cfg.width = kW;
    cfg.height = kH;
    Presentation p(sc.engine, cfg);
    const SceneObject* red = sc.engine.Find("red");
    ASSERT_NE(red, nullptr);
    SDL_Surface* only = p.CaptureOnly({red}, Color::White());
    ASSERT_NE(only, nullptr);
    EXPECT_TRUE(Near(At(only, -1.35f, 1), {255, 0, 0})) << "under the blue square in a full frame";
    EXPECT_TRUE(Near(At(only, -1.5f, 4), {255, 255, 255})) << "another sprite";
    EXPECT_TRUE(Near(At(only, 0, -3), {255, 255, 255})) << "the world label";
    // The bottom quarter, rows 360 to 479, takes in the panel and also the particles at row 420;
    // not one pixel may differ from the white background.
    EXPECT_EQ(CountDifferent(only, 0, kH * 3 / 4, kW, kH, {255, 255, 255}), 0) << "the UI panel";
    SDL_FreeSurface(only);
    // Taken from the same Presentation, so a background or object filter left behind by
    // CaptureOnly would show here.
    SDL_Surface* full = p.Capture();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(Near(At(full, -1.35f, 1), {0, 0, 255}));
    EXPECT_TRUE(Near(At(full, -1.5f, 4), {128, 0, 0}, 3));
    SDL_FreeSurface(full);
}

TEST(Presentation, ScreenshotOnTheConfiguredFrame) {
    Scene sc;
    sc.Sprite("red", "sprites/test/white.svg", {0, 0}, {1, 0, 0, 1});
    PresentationConfig cfg;
    cfg.headless = true;
    cfg.width = 90;
    cfg.height = 160;
    cfg.screenshotPath = ::testing::TempDir() + "hexfall_frame3.png";
    cfg.screenshotFrame = 3;
    // A picture left by an earlier run would make the check that no file exists yet fail.
    std::remove(cfg.screenshotPath.c_str());
    Presentation p(sc.engine, cfg);
    // Each Step then renders once, so the third Step draws frame 3; frames count from 1. The hook
    // holds a reference to p, so the engine must not step after p is gone.
    sc.engine.onRender = [&] { p.Render(); };
    for (int i = 0; i < 2; ++i) sc.engine.Step(1.0f / 60);
    EXPECT_FALSE(p.screenshotDone());
    EXPECT_FALSE(std::ifstream(cfg.screenshotPath).good());
    sc.engine.Step(1.0f / 60);
    EXPECT_TRUE(p.screenshotDone());
    SDL_Surface* png = IMG_Load(cfg.screenshotPath.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 90);
    EXPECT_EQ(png->h, 160);
    // IMG_Load takes the pixel format from the file, so the picture is converted to a known one
    // before PixelAt reads it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_TRUE(Near(PixelAt(argb, 45, 80), {255, 0, 0}));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST(Presentation, MissingSpriteDrawsItsTintAndLogsOnce) {
    Scene sc;
    // The log is shared by all tests in the process, so it is emptied for the count at the end to
    // cover this scene only.
    Log::Clear();
    sc.Sprite("a", "sprites/none/missing.svg", {0, 0}, {0, 1, 0, 1});
    sc.Sprite("b", "sprites/none/missing.svg", {1.5f, 0}, {0, 1, 0, 1});
    PresentationConfig cfg;
    cfg.headless = true;
    cfg.width = kW;
    cfg.height = kH;
    Presentation p(sc.engine, cfg);
    SDL_Surface* s = p.Capture();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Near(At(s, 0, 0), {0, 255, 0}));
    SDL_FreeSurface(s);
    // Two sprites in two captures ask for the missing file four times, yet the log must hold a
    // single line.
    s = p.Capture();
    SDL_FreeSurface(s);
    EXPECT_EQ(Log::Count("sprite not found: sprites/none/missing.svg"), 1u);
}

// Feeds made-up SDL events through the real queue. PumpEvents returns false only once a quit
// arrives; pausing leaves it true, so a paused game keeps running its loop.
TEST(Presentation, WindowQuitsAndPausesOnLifecycleEvents) {
    Scene sc;
    sc.Sprite("red", "sprites/test/white.svg", {0, 0}, {1, 0, 0, 1});
    PresentationConfig cfg;
    cfg.width = 90;
    cfg.height = 160;
    cfg.audio = false;
    Presentation p(sc.engine, cfg);
    if (!p.hasWindow()) GTEST_SKIP() << "no dummy video driver";
    // Also takes in whatever events opening the window queued, before the first check of the
    // paused state.
    EXPECT_TRUE(p.PumpEvents());
    EXPECT_FALSE(p.paused());
    p.Render();
    SDL_Surface* s = p.Capture();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Near(PixelAt(s, 45, 80), {255, 0, 0}));
    SDL_FreeSurface(s);

    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        // Zeroed first, as only two fields are set. SDL_PushEvent copies the event, so a local one
        // is enough.
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(p.PumpEvents());
    EXPECT_TRUE(p.paused());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    p.PumpEvents();
    EXPECT_FALSE(p.paused());
    // The pause from lost focus has been undone by now, so this one can only come from the
    // background event.
    push(SDL_APP_WILLENTERBACKGROUND);
    p.PumpEvents();
    EXPECT_TRUE(p.paused());
    push(SDL_APP_DIDENTERFOREGROUND);
    p.PumpEvents();
    EXPECT_FALSE(p.paused());
    push(SDL_QUIT);
    EXPECT_FALSE(p.PumpEvents());
}

namespace {

// Notes once per simulation frame whether pause was pressed, so the length of the list is also the
// number of frames run.
class PauseWatcher : public Behaviour {
public:
    std::vector<bool> seen;
    void OnFrame() override { seen.push_back(Input::PausePressedThisFrame()); }
};

}  // namespace

// A display frame runs none, one or several frames: a key pressed in it reaches exactly one frame,
// the next to run, whichever display frame that falls in.
TEST(Presentation, AKeyPressReachesExactlyTheNextFrame) {
    Scene sc;
    auto* watcher = sc.engine.CreateObject("watcher")->AddComponent<PauseWatcher>();
    PresentationConfig cfg;
    cfg.width = 90;
    cfg.height = 160;
    cfg.audio = false;
    Presentation p(sc.engine, cfg);
    if (!p.hasWindow()) GTEST_SKIP() << "no dummy video driver";
    // One display frame as the main loop would run it: events are read once, then the engine runs
    // as many 1/60 s frames as are due and returns how many. Input is handed over in the callback,
    // tied to simulation frames, so a press read in a display frame that runs none is kept.
    auto displayFrame = [&](double seconds) {
        p.PumpEvents();
        return sc.engine.Advance(seconds, [&] { p.BeginSimulationFrame(); });
    };
    auto pressEscape = [] {
        // Down and up arrive in the same pump, so the key is no longer held when a frame runs; the
        // press must be seen all the same.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        }
    };
    EXPECT_EQ(displayFrame(1.0 / 60), 1);
    pressEscape();
    EXPECT_EQ(displayFrame(1.0 / 240), 0) << "a fast display's frame with no frame due";
    // The 1/240 s left over is a quarter of a frame, so 3.25 frames are due: three run and the
    // quarter carries on.
    EXPECT_EQ(displayFrame(3.0 / 60), 3);
    // The first entry is the frame before the key. The press skips the empty display frame,
    // reaches the first of the three frames and is gone in the other two.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false, false}));
    pressEscape();
    EXPECT_EQ(displayFrame(2.0 / 60), 2);
    EXPECT_EQ(displayFrame(1.0 / 60), 1);
    // The second press reaches the first of two frames, and neither the second nor the next
    // display frame sees it again: 1 + 0 + 3 + 2 + 1 = 7 entries, two of them true.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false, false, true, false, false}));
}
