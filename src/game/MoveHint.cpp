#include "game/MoveHint.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Preferences.h"

namespace hexfall {

std::string MoveHint::Path() const {
    return preferencesPath.empty() ? platform::Preferences::DefaultPath() : preferencesPath;
}

void MoveHint::OnCreate() {
    done_ = platform::Preferences(Path()).GetFloat(PREF_DONE, 0) != 0;
    if (done_) object().SetActive(false);
}

void MoveHint::OnFrame() {
    // Whatever steers the hero (a drag, the keys, a watched run's record) shows the hint was learnt.
    platform::Vec2 steering = object().engine().intents().steering();
    if (steering.x != 0 || steering.y != 0) {
        Dismiss();
        return;
    }
    if (auto* label = object().GetComponent<platform::TextLabel>())
        label->color.a = platform::Time::timeScale() > 0 ? 1.0f : 0.0f;
}

void MoveHint::Dismiss() {
    if (done_) return;
    // Set before saving, so a failed save still keeps the hint away for this run.
    done_ = true;
    object().SetActive(false);
    // Read afresh: the options may have stored something since this run began.
    platform::Preferences prefs(Path());
    prefs.SetFloat(PREF_DONE, 1);
    auto status = prefs.Save();
    if (!status.ok()) platform::Log::Error("Could not store that the move hint was seen: " + status.error());
}

}  // namespace hexfall
