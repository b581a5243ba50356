#include "platform/core/MainLoop.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}
void CallFrame() {
    double t0 = emscripten_get_now();
    bool more = Frame()();
    // The page's tests read how long the game's own part of each frame took.
    EM_ASM({ (Module.hexfallWork = Module.hexfallWork || []).push($0); if (Module.hexfallWork.length > 4000) Module.hexfallWork.shift(); },
           emscripten_get_now() - t0);
    if (!more) {
        emscripten_cancel_main_loop();
        Frame() = nullptr;
    }
}
}  // namespace

void RunMainLoop(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0: the browser's animation frames, which follow the display and stop in a hidden tab.
    emscripten_set_main_loop(CallFrame, 0, 1);
}
#else
void RunMainLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}
#endif

}  // namespace platform
