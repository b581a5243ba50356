#pragma once
// Runs `frame` once per displayed frame until it returns false.
//
// On the desktop this is a plain loop and returns when `frame` is done. In the browser the page
// owns the loop: `frame` is called on each animation frame, RunMainLoop does not return, and
// main's stack is gone while frames run, so `frame` must own (or share) everything it touches.
#include <functional>

namespace platform {

void RunMainLoop(std::function<bool()> frame);

}  // namespace platform
