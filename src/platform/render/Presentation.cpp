#include "platform/render/Presentation.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstring>
#include <string>
#include <unistd.h>
#include <fmt/format.h>
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventRouter.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderResources.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIRenderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page calls this from its visibilitychange and pagehide handlers (web/pre.js). A hidden
// page runs no animation frame, so the game hears of it here, at once, not from SDL's queue.
extern "C" EMSCRIPTEN_KEEPALIVE void hexfall_page_hidden(int hidden) {
    if (platform::Engine::HasCurrent()) platform::Engine::Current().ApplicationPause(hidden != 0);
}

namespace {
// "Name" or "Name/Child/Child": the first active object of that name, then its children.
platform::SceneObject* FindByPath(const std::string& path) {
    if (!platform::Engine::HasCurrent()) return nullptr;
    size_t slash = path.find('/');
    platform::SceneObject* o = platform::Engine::Current().Find(path.substr(0, slash));
    while (o && slash != std::string::npos) {
        size_t next = path.find('/', slash + 1);
        o = o->FindChild(path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
        slash = next;
    }
    return o && o->activeInHierarchy() ? o : nullptr;
}
}  // namespace

// For the browser tests, which find what to touch and see what moved with these, then act
// through real touch events. Texts, "" when there is no such active object.
// A UI object's rectangle: "left,top,width,height" in drawing-buffer pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexfall_widget_rect(const char* path) {
    static std::string out;
    out.clear();
    platform::SceneObject* o = FindByPath(path);
    auto* rect = o ? o->GetComponent<platform::UIRect>() : nullptr;
    auto* canvas = o ? platform::Canvas::FindFor(*o) : nullptr;
    if (!rect || !canvas) return out.c_str();
    platform::Vec2 a = canvas->CanvasToScreen(rect->rectMin);
    platform::Vec2 b = canvas->CanvasToScreen({rect->rectMin.x + rect->rectSize.x, rect->rectMin.y + rect->rectSize.y});
    out = std::to_string(std::min(a.x, b.x)) + "," + std::to_string(std::min(a.y, b.y)) + "," +
          std::to_string(std::fabs(b.x - a.x)) + "," + std::to_string(std::fabs(b.y - a.y));
    return out.c_str();
}

// The text of an object's label (a note, a title), "" when it has none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexfall_widget_text(const char* path) {
    static std::string out;
    platform::SceneObject* o = FindByPath(path);
    auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
    out = label ? label->text : std::string();
    return out.c_str();
}

// An object's world position, "x,y", and the time scale: "x,y,scale".
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexfall_object_position(const char* path) {
    static std::string out;
    out.clear();
    platform::SceneObject* o = FindByPath(path);
    if (!o) return out.c_str();
    platform::Vec3 p = o->position();
    out = std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(platform::Engine::Current().timeScale());
    return out.c_str();
}

// Game seconds since the scene started, for the page's frame-rate measurement at a given minute.
extern "C" EMSCRIPTEN_KEEPALIVE double hexfall_game_time() {
    return platform::Engine::HasCurrent() ? platform::Engine::Current().time() : -1.0;
}

// The characters of a text that the UI fonts lack (the site's fonts are cut down).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexfall_missing_glyphs(const char* text) {
    static std::string out;
    out = platform::TextCache::MissingGlyphs(text ? text : "");
    return out.c_str();
}
#endif

namespace platform {
namespace {
double ThreadCpuMs() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#else
    return 0;
#endif
}
// A big picture costs tens of milliseconds to rasterise in one go in a browser (a full-screen
// gradient at 768 pixels took 45-55 ms in a phone-sized page); a little softer beats a frame
// that stalls.
constexpr int kBrowserMaxRaster = 512;
}  // namespace

Presentation::Presentation(Engine& engine, PresentationConfig config) : engine_(engine), config_(std::move(config)) {
    ui_ = std::make_unique<UIInput>(engine_);
    router_ = std::make_unique<SdlEventRouter>(*ui_);
    outW_ = std::max(1, config_.width);
    outH_ = std::max(1, config_.height);
    if (!config_.headless && !OpenWindow()) {
        Log::Error(std::string("no window, running headless: ") + SDL_GetError());
        config_.headless = true;
    }
    if (!config_.headless && config_.audio) audio_ = SdlAudioBackend::Create();
    else audio_ = std::make_unique<NullAudioBackend>();
    AudioBackend::current = audio_.get();
    ui_->SetScreenSize(outW_, outH_);
    if (window_) engine_.loadingWork = [this](double budgetMs) { return WarmSprites(budgetMs); };
}

Presentation::~Presentation() {
    engine_.loadingWork = nullptr;
    if (AudioBackend::current == audio_.get()) AudioBackend::current = nullptr;
    audio_.reset();
    resources_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Presentation::OpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    videoInit_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, flags);
    if (!window_) return false;
    Uint32 rflags = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        engine_.screenRefreshRate = mode.refresh_rate;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    resources_ = std::make_unique<RenderResources>(renderer_);
    UpdateOutputSize();
    return true;
}

// Headless screenshots: a software renderer on a plain surface, no video driver involved.
bool Presentation::EnsureOffscreen() {
    if (renderer_) return true;
    offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!offscreen_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
    if (!renderer_) {
        Log::Error(std::string("offscreen renderer failed: ") + SDL_GetError());
        SDL_FreeSurface(offscreen_);
        offscreen_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    resources_ = std::make_unique<RenderResources>(renderer_);
    return true;
}

void Presentation::UpdateOutputSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        outW_ = w;
        outH_ = h;
    }
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pointScale_ = ww > 0 ? float(outW_) / float(ww) : 1.0f;
    }
    ui_->SetScreenSize(outW_, outH_);
}

bool Presentation::PumpEvents() {
    frameStart_ = SDL_GetPerformanceCounter();
    // A display frame that ran no simulation frame leaves its presses for the next one.
    if (inputEdgesSeen_) Input::BeginFrame();
    inputEdgesSeen_ = false;
    if (!window_) return !engine_.quitRequested;
    UpdateOutputSize();
    // A text field open: the system's keyboard (on a phone) and SDL's text events.
    if (Input::TextWanted() != bool(SDL_IsTextInputActive())) {
        if (Input::TextWanted()) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            backgrounded_ = true;
            engine_.ApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            backgrounded_ = false;
            engine_.ApplicationPause(false);
            break;
        case SDL_WINDOWEVENT:
            // A page loses focus to its own address bar; only hiding it stops the game there.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = !kInBrowser;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateOutputSize();
            break;
        default: router_->Handle(e, outW_, outH_, pointScale_); break;
        }
    }
    paused_ = backgrounded_ || unfocused_;
    return !quit && !engine_.quitRequested;
}

void Presentation::BeginSimulationFrame() {
    if (inputEdgesSeen_) Input::BeginFrame();
    inputEdgesSeen_ = true;
}

float Presentation::FrameDelta(int targetFrameRate) {
    if (config_.headless) return 1.0f / 60.0f;
    uint64_t now = SDL_GetPerformanceCounter();
    double freq = double(SDL_GetPerformanceFrequency());
    if (lastTicks_ == 0) {
        lastTicks_ = now;
        return 1.0f / float(std::max(1, engine_.screenRefreshRate));
    }
    // Vsync paces presents; without it (or while paused, when nothing is presented) sleep.
    // In the browser the page's animation frames pace the loop, and sleeping would stall it.
    if (!kInBrowser && (!vsyncActive_ || paused_)) {
        int fps = targetFrameRate > 0 ? targetFrameRate : std::max(30, engine_.screenRefreshRate);
        if (paused_) fps = 15;
        double frame = 1.0 / fps, spent = double(now - lastTicks_) / freq;
        if (spent < frame) {
            SDL_Delay(Uint32((frame - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    float dt = float(double(now - lastTicks_) / freq);
    lastTicks_ = now;
    return dt;
}

void Presentation::DrawFrame() {
    Camera* cam = Camera::main;
    world_.Clear();
    ui2d_.Clear();
    // Both lists first: building them uploads the sprites and texts new this frame, and an upload
    // after a draw was queued makes the renderer hand the queue to the driver and wait for it to
    // be done with the texture (several times a frame, with a changing counter and fresh numbers).
    const bool world = cam && cam->object().activeInHierarchy();
    if (world) {
        cam->pixelWidth = outW_;
        cam->pixelHeight = outH_;
        worldRenderer_.Build(*cam, outW_, outH_, *resources_, world_);
    }
    UIRenderer::Build(outW_, outH_, *resources_, ui2d_);
    Color bg = cam ? cam->backgroundColor : Color::Black();
    SDL_Color c = DrawList::ToSdl(bg);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    if (world) world_.Submit(renderer_);
    ui2d_.Submit(renderer_);
}

// A scene loading during play: the sprites its first picture and its hidden panels show are
// rasterised now, a budget per frame, so that neither its first frame nor a panel opening
// later has to. False once none was left waiting.
bool Presentation::WarmSprites(double budgetMs) {
    UpdateOutputSize();
    SpriteAtlas& atlas = resources_->atlas();
    if (kInBrowser) {
        atlas.rasterBudgetMs = budgetMs;
        atlas.maxRasterSize = kBrowserMaxRaster;
    }
    world_.Clear();
    Camera* cam = Camera::main;
    if (cam && cam->object().activeInHierarchy()) {
        cam->pixelWidth = outW_;
        cam->pixelHeight = outH_;
        worldRenderer_.Build(*cam, outW_, outH_, *resources_, world_);
    }
    UIRenderer::Warm(outW_, outH_, *resources_);
    bool more = atlas.refusedThisFrame();
    world_.Clear();
    resources_->EndFrame();
    return more;
}

int Presentation::textsRenderedLastFrame() const { return resources_ ? resources_->text().textsRenderedLastFrame() : 0; }
uint64_t Presentation::textsRenderedTotal() const { return resources_ ? resources_->text().textsRenderedTotal() : 0; }

void Presentation::Render() {
    audio_->SetGroupGains();
    bool shot = !config_.screenshotPath.empty() && !screenshotDone_ && engine_.frameCount() >= config_.screenshotFrame;
    if (!window_) {
        if (shot) {
            screenshotDone_ = true;
            screenshotFailed_ = !SaveScreenshot(config_.screenshotPath);
        }
        return;
    }
    UpdateOutputSize();
    // A scene still being built is not shown: the last picture (the loading screen) stays up.
    if (engine_.sceneLoading()) return;
    // The frame that built a scene has spent its time: the page keeps showing the last picture
    // (the loading screen) one frame longer, and the new scene is drawn from the next.
    if (kInBrowser && engine_.frameCount() > 0 && engine_.sceneSwitchFrame() == engine_.frameCount()) return;
    if (kInBrowser) {
        // A phone's browser has one thread for everything: new sprites are rasterised with
        // what is left of this frame's time, and the rest fill in over the next frames.
        constexpr double kFrameWorkMs = 10;
        double spent = double(SDL_GetPerformanceCounter() - frameStart_) * 1000.0 / double(SDL_GetPerformanceFrequency());
        resources_->atlas().rasterBudgetMs = std::max(0.0, kFrameWorkMs - spent);
        // Text too: a panel that opens with a dozen new labels shows them over a few frames.
        resources_->text().renderBudgetMs = std::max(0.0, kFrameWorkMs - spent);
        resources_->atlas().maxRasterSize = kBrowserMaxRaster;
    }
    DrawFrame();
    if (shot) {
        screenshotDone_ = true;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
            screenshotError_ = WritePngFile(s, config_.screenshotPath);
        else
            screenshotError_ = fmt::format("cannot read the picture back ({})", SDL_GetError());
        screenshotFailed_ = !screenshotError_.empty();
        if (screenshotFailed_) Log::Error("screenshot could not be written: " + config_.screenshotPath + " (" + screenshotError_ + ")");
        if (s) SDL_FreeSurface(s);
    }
    double presentStart = ThreadCpuMs();
    SDL_RenderPresent(renderer_);
    presentCpuMs_ = ThreadCpuMs() - presentStart;
    resources_->EndFrame();
#ifdef __EMSCRIPTEN__
    // The page and its tests see when the game first drew, and that it keeps drawing.
    EM_ASM({
        if (!Module.hexfallFirstFrame) {
            Module.hexfallFirstFrame = performance.now();
            if (Module.hexfallAfterFirstFrame) setTimeout(Module.hexfallAfterFirstFrame, 0);
        }
        Module.hexfallFrames = (Module.hexfallFrames || 0) + 1;
    });
#endif
}

SDL_Surface* Presentation::Capture() {
    if (!window_ && !EnsureOffscreen()) return nullptr;
    UpdateOutputSize();
    DrawFrame();
    return ReadPixels();
}

SDL_Surface* Presentation::CaptureOnly(const std::vector<const SceneObject*>& objects, Color background) {
    if (!window_ && !EnsureOffscreen()) return nullptr;
    UpdateOutputSize();
    SDL_Color c = DrawList::ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    world_.Clear();
    Camera* cam = Camera::main;
    if (cam && cam->object().activeInHierarchy() && !objects.empty()) {
        worldRenderer_.drawOnly = objects;
        worldRenderer_.Build(*cam, outW_, outH_, *resources_, world_);
        worldRenderer_.drawOnly.clear();
        world_.Submit(renderer_);
    }
    return ReadPixels();
}

SDL_Surface* Presentation::ReadPixels() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    resources_->EndFrame();
    return s;
}

std::string Presentation::ScreenshotPathProblem(const std::string& path) { return PngPathProblem(path); }

bool Presentation::SaveScreenshot(const std::string& path) {
    SDL_Surface* s = Capture();
    screenshotError_ = s ? WritePngFile(s, path) : fmt::format("cannot draw the picture ({})", SDL_GetError());
    if (s) SDL_FreeSurface(s);
    if (!screenshotError_.empty()) Log::Error("screenshot could not be written: " + path + " (" + screenshotError_ + ")");
    return screenshotError_.empty();
}

}  // namespace platform
