/*
 * Stamps the real time a button becomes active and plays the shared click sound when clip and
 * audio back end exist.
 */
#include "platform/ui/Button.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Button::OnActivate() { shownAt_ = object().engine().realtimeSinceStartup(); }

void Button::PlayClickSound() {
    if (clickSound && AudioBackend::current) AudioBackend::current->Play(*clickSound, false, 1.0f, "SFX");
}

}  // namespace platform
