#include "platform/io/FileSync.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistWrittenFiles() {
#ifdef __EMSCRIPTEN__
    // Set up by the page before main (web/pre.js).
    EM_ASM({
        if (Module.hexfallPersist) Module.hexfallPersist();
    });
#endif
}

}  // namespace platform
