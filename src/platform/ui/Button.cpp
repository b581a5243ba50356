#include "platform/ui/Button.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void Button::PlayClickSound() {
    if (clickSound && AudioBackend::current) AudioBackend::current->Play(*clickSound, false, 1.0f, "SFX");
}

}  // namespace platform
