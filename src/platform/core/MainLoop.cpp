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
    if (!Frame()()) {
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
