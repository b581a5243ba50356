#include "platform/ui/ButtonControls.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace platform {

void RouteControlsToButtons(Engine& engine) {
    engine.intents().AddHandler([&engine](std::string_view control) {
        // Presses are rare (a few a minute): a walk over the objects costs nothing that matters.
        for (const auto& o : engine.objects()) {
            if (o->destroyed() || !o->activeInHierarchy() || o->name != control) continue;
            if (auto* b = o->GetComponent<Button>(); b && b->namedControl && b->Click()) return true;
        }
        return false;
    });
}

void TapButton(Engine& engine, Button& button) {
    if (button.namedControl && engine.intents().live()) {
        if (button.interactable && button.isActiveAndEnabled()) engine.intents().Press(button.object().name);
        return;
    }
    button.Click();
}

}  // namespace platform
