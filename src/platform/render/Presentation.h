#pragma once
// The window, the renderer, audio and input for one engine.
//
// Usage from main, after the engine and its scenes exist:
//
//     platform::PresentationConfig cfg;        // headless, size, screenshot...
//     cfg.headless = headlessFlag;
//     platform::Presentation presentation(engine, cfg);
//     engine.onRender = [&] { presentation.Render(); };
//     while (presentation.PumpEvents()) {
//         float dt = presentation.FrameDelta(engine.targetFrameRate);  // paces the loop
//         if (!presentation.paused()) engine.Advance(dt, [&] { presentation.BeginSimulationFrame(); });
//         if (presentation.screenshotDone()) break;   // when run for a screenshot
//     }
//
// PumpEvents turns SDL events into platform::Input and UI presses (UIInput), returns false on
// quit, and pauses while the app is in the background or has lost focus. A display frame runs
// none, one or several simulation frames: what the keys and the pointer did since the last
// frame (a press, Escape) reaches exactly one of them, the next. Render draws the
// world through Camera::main, then the screen-space canvases. Headless runs open no window;
// when a screenshot is asked for they draw into an offscreen software renderer, which needs no
// video driver and gives the same pixels on every machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/render/DrawList.h"
#include "platform/render/WorldRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

class AudioBackend;
class Engine;
class RenderResources;
class SceneObject;
class SdlEventRouter;
class UIInput;

struct PresentationConfig {
    bool headless = false;          // null back ends; no window
    int width = 540, height = 960;  // window points (portrait), or the offscreen size
    bool resizable = true;
    bool highDpi = true;            // draw at the drawable size on high-DPI screens
    bool vsync = true;
    bool audio = true;              // false: the null audio back end even with a window
    std::string title;  // the window's; the app names itself
    // Saved as PNG when frame `screenshotFrame` is rendered (empty: none).
    std::string screenshotPath;
    uint64_t screenshotFrame = 1;
};

class Presentation {
public:
    Presentation(Engine& engine, PresentationConfig config = {});
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    bool PumpEvents();
    // Before each simulation frame: the input edges a frame has seen already end here.
    void BeginSimulationFrame();
    void Render();
    // Draws the current state and writes it as PNG. Works headless (offscreen target).
    bool SaveScreenshot(const std::string& path);
    // Why no PNG can be written at `path` (PngPathProblem), or "" when nothing stands in the
    // way that can be seen before trying.
    static std::string ScreenshotPathProblem(const std::string& path);
    // Draws the current state and returns it as an ARGB8888 surface the caller frees.
    SDL_Surface* Capture();
    // The world with only the drawables on `objects`, over a plain `background` and without
    // the screen-space canvases: the part of a frame those objects would make on their own.
    SDL_Surface* CaptureOnly(const std::vector<const SceneObject*>& objects, Color background);
    // Real seconds since the previous call; waits for the frame rate when vsync is not doing
    // it. Headless: a fixed 1/60 s and no waiting.
    float FrameDelta(int targetFrameRate = -1);

    bool paused() const { return paused_; }
    bool headless() const { return config_.headless; }
    bool hasWindow() const { return window_ != nullptr; }
    bool screenshotDone() const { return screenshotDone_; }
    bool screenshotFailed() const { return screenshotFailed_; }  // done, but nothing was written
    const std::string& screenshotError() const { return screenshotError_; }  // why the last one failed
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    UIInput& ui() { return *ui_; }
    AudioBackend& audio() { return *audio_; }
    const DrawList& lastWorldList() const { return world_; }
    // Texts the font library rendered in the last drawn frame, and since the start.
    int textsRenderedLastFrame() const;
    // This thread's CPU time in the last frame's present, where the renderer hands the frame's
    // batched draws to the graphics driver (a software driver does its vertex work there too).
    double presentCpuMsLastFrame() const { return presentCpuMs_; }
    uint64_t textsRenderedTotal() const;
    const DrawList& lastUIList() const { return ui2d_; }

private:
    bool OpenWindow();
    bool EnsureOffscreen();
    void UpdateOutputSize();
    void DrawFrame();
    SDL_Surface* ReadPixels();
    bool WarmSprites(double budgetMs);

    Engine& engine_;
    PresentationConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;
    std::unique_ptr<RenderResources> resources_;
    std::unique_ptr<UIInput> ui_;
    std::unique_ptr<SdlEventRouter> router_;
    std::unique_ptr<AudioBackend> audio_;
    WorldRenderer worldRenderer_;
    DrawList world_, ui2d_;
    int outW_ = 540, outH_ = 960;
    double presentCpuMs_ = 0;
    float pointScale_ = 1;
    bool paused_ = false, backgrounded_ = false, unfocused_ = false;
    bool inputEdgesSeen_ = false;  // a simulation frame ran since the input edges were fed
    bool vsyncActive_ = false;
    bool videoInit_ = false;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    std::string screenshotError_;
    uint64_t lastTicks_ = 0;
    uint64_t frameStart_ = 0;
};

}  // namespace platform
