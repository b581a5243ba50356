#pragma once
// A button: click handlers and an interactable flag. Pressed and disabled looks tint the
// object's Image (or swap its sprite when those are set).
#include <functional>
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace platform {

class Button : public Behaviour {
public:
    Button() { SetSteps(0); }
    bool interactable = true;
    std::string pressedSprite, disabledSprite;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.8f};
    bool pressed = false;           // a pointer is down on it (set by the UI input)
    // A tap during a run is a press of the object's name, clicked at the next step (see
    // ButtonControls.h). Off for buttons outside the game (an advertisement's close).
    bool namedControl = true;
    // Real seconds after it appears during which a press that begins on it is ignored: a
    // thumb already on its way down as a panel opens should not pick from it.
    float ignorePressesOnShow = 0;
    bool AcceptsPressAt(double realTime) const { return realTime >= shownAt_ + ignorePressesOnShow; }

    using Handler = std::function<void()>;
    void AddListener(Handler h) { listeners_.push_back(std::move(h)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // A click: runs every handler in order, if the button is active and interactable.
    // Played by every button on a click (the game sets its click sound).
    static inline std::shared_ptr<AudioClip> clickSound;

    bool Click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        PlayClickSound();
        auto copy = listeners_;
        for (auto& h : copy) h();
        return true;
    }
    // Hidden mid-press: the release will not come here, so drop the pressed look now.
    void OnDeactivate() override { pressed = false; }
    void OnActivate() override;

private:
    static void PlayClickSound();
    std::vector<Handler> listeners_;
    double shownAt_ = 0;  // real time of the last activation
};

}  // namespace platform
