#include "platform/io/FileSync.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistWrittenFiles() {
#ifdef __EMSCRIPTEN__
    // Set up by the page before main (web/pre.js); the copy starts once this frame is over.
    EM_ASM({
        if (Module.hexfallPersist) Module.hexfallPersist(true);
    });
#endif
}

}  // namespace platform
