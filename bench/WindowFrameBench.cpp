// A whole frame in a real window: 2,000 sprites and a UI panel drawn and presented through
// the renderer SDL picks (OpenGL under Xvfb with Mesa). Skipped without a display.
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <SDL.h>
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Presentation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"

namespace {

void BM_WindowFrame2000Sprites(benchmark::State& state) {
    // Checked before the engine or window is built. SkipWithError only marks the run as skipped,
    // so the explicit return is needed to leave the function.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    using namespace platform;
    Engine engine;
    PresentationConfig cfg;
    cfg.vsync = false;  // measure the work, not the display's pace
    cfg.audio = false;
    Presentation presentation(engine, cfg);
    // Covers the case where DISPLAY is set but no window could be opened.
    if (!presentation.hasWindow()) {
        state.SkipWithError("no window");
        return;
    }
    auto* cam = engine.CreateObject("Camera");
    cam->AddComponent<Camera>();
    const char* sprites[] = {"sprites/enemies/tier1_0.svg", "sprites/enemies/tier3_0.svg", "sprites/enemies/tier6_0.svg",
                             "sprites/hero/hero_idle_0.svg"};
    for (int i = 0; i < 2000; ++i) {
        auto* o = engine.CreateObject("Sprite");
        // Lays out 50 columns by 40 rows; the integer division i / 50 gives the row. Sprite 0 sits
        // at (-5, -9) and sprite 1999 (column 49, row 39) at (4.8, 8.55). Sprites are one unit
        // wide but 0.2 apart, so they overlap heavily.
        o->SetPosition({float(i % 50) * 0.2f - 5, float(i / 50) * 0.45f - 9, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprites[i % 4];
        sr->size = {1, 1};
    }
    auto* ui = engine.CreateObject("Canvas");
    ui->AddComponent<Canvas>();
    auto* panel = engine.CreateObject("Panel", ui);
    auto* r = panel->AddComponent<UIRect>();
    r->size = {900, 300};
    panel->AddComponent<Image>()->sprite = "sprites/ui/panel.svg";
    auto* label = engine.CreateObject("Label", panel);
    label->AddComponent<UIRect>()->stretch = true;
    label->AddComponent<TextLabel>()->text = "00:42";
    // The loops below never call Render themselves; drawing and presenting reach the timed section
    // through this hook.
    engine.onRender = [&] { presentation.Render(); };
    for (int i = 0; i < 3; ++i) {  // warm the atlas and the text cache
        presentation.PumpEvents();
        engine.Step(1.0f / 60);
    }
    for (auto _ : state) {
        presentation.PumpEvents();
        engine.Step(1.0f / 60);
    }
    SDL_RendererInfo info{};
    // With no current GL window the lookup yields no renderer, info stays zeroed and the label
    // falls back to "renderer".
    if (SDL_Renderer* ren = SDL_GetRenderer(SDL_GL_GetCurrentWindow() ? SDL_GL_GetCurrentWindow() : nullptr)) SDL_GetRendererInfo(ren, &info);
    state.SetLabel(info.name ? info.name : "renderer");
}
BENCHMARK(BM_WindowFrame2000Sprites)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
