#include "platform/io/FilePicker.h"
#include <utility>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void FilePicker::Ask([[maybe_unused]] const std::string& accept, [[maybe_unused]] size_t maxBytes) {
    choice_.reset();
#ifdef __EMSCRIPTEN__
    // Still in the browser's grace after the tap that asked, so it lets the picker open.
    EM_ASM({
        if (Module.hexfallPickFile) Module.hexfallPickFile(UTF8ToString($0), $1);
    }, accept.c_str(), double(maxBytes));
#endif
}

void FilePicker::TakeDrops([[maybe_unused]] size_t maxBytes) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.hexfallDropsTaken = $0; }, double(maxBytes));
#endif
}

void FilePicker::StopTakingDrops() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.hexfallDropsTaken = 0; });
#endif
}

void FilePicker::Answer(Choice choice) { choice_ = std::move(choice); }

std::optional<FilePicker::Choice> FilePicker::TakeChoice() { return std::exchange(choice_, std::nullopt); }

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page calls this once the chosen file is copied (or could not be).
extern "C" EMSCRIPTEN_KEEPALIVE void hexfall_file_chosen(const char* path, const char* problem) {
    platform::FilePicker::Answer({path ? path : "", problem ? problem : ""});
}
#endif
