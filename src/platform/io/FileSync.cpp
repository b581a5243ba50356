#include "platform/io/FileSync.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {
bool storeRefused = false;
}  // namespace

void PersistWrittenFiles() {
#ifdef __EMSCRIPTEN__
    // Set up by the page before main (web/pre.js); the copy starts once this frame is over.
    EM_ASM({
        if (Module.hexfallPersist) Module.hexfallPersist(true);
    });
#endif
}

void ReportStoreRefused() { storeRefused = true; }
bool StoreRefusedPending() { return storeRefused; }
void TakeStoreRefused() { storeRefused = false; }

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page calls this when IndexedDB or the offline cache refused to store (web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void hexfall_store_refused() { platform::ReportStoreRefused(); }
#endif
