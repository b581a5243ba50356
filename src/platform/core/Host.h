#pragma once
// What the host the game runs on offers. The browser build has no worker threads (there
// std::async(launch::async) would hang instead of failing) and cannot quit: a page is left, not
// closed by itself. Only the page has a picker for the player's own files: natively they are
// named on the command line.
namespace platform {
#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif
inline constexpr bool kCanQuit = !kInBrowser;
inline constexpr bool kCanPickFiles = kInBrowser;
}  // namespace platform
