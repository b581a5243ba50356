#include "platform/core/Holds.h"
#include <algorithm>

namespace platform {

void Holds::Add(std::string_view name, bool acrossScenes) {
    if (IsHeld(name)) return;
    held_.push_back({std::string(name), acrossScenes});
    ++takes_;
    // Back to 0: the climb starts over once the game may run again.
    if (ramp_ == Ramp::Climbing) {
        ramp_ = Ramp::Waiting;
        rampValue_ = 0;
    }
}

void Holds::Release(std::string_view name) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Hold& h) { return h.name == name; });
    if (it == held_.end()) return;
    held_.erase(it);
    if (held_.empty() && ramp_ == Ramp::Waiting) BeginClimb();
}

bool Holds::IsHeld(std::string_view name) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Hold& h) { return h.name == name; });
}

bool Holds::AnyHeldBut(std::string_view name) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Hold& h) { return h.name != name; });
}

std::vector<std::string> Holds::Names() const {
    std::vector<std::string> names;
    for (const Hold& h : held_) names.push_back(h.name);
    return names;
}

void Holds::StartRamp() {
    if (held_.empty()) {
        BeginClimb();
    } else {
        ramp_ = Ramp::Waiting;
        rampValue_ = 0;
    }
}

// The first step comes at once, in the call that starts the climb.
void Holds::BeginClimb() {
    ramp_ = Ramp::Climbing;
    rampValue_ = 0.02f;
    rampEnd_ = realTime_ + 1.0;
}

float Holds::timeScale() const {
    if (!held_.empty()) return 0;
    return ramp_ == Ramp::Climbing ? rampValue_ : 1.0f;
}

// Fifty steps of 0.02 stay just below 1 in single precision, so the scale touches 1.02 for one
// frame before the climb ends; at a low frame rate it ends at the one-second mark instead.
void Holds::Tick(double realTime) {
    realTime_ = realTime;
    if (ramp_ != Ramp::Climbing) return;
    if (realTime_ < rampEnd_ && rampValue_ <= 1.0f) {
        rampValue_ += 0.02f;
    } else {
        ramp_ = Ramp::Off;
        rampValue_ = 0;
    }
}

void Holds::ReleaseSceneHolds() {
    held_.erase(std::remove_if(held_.begin(), held_.end(), [](const Hold& h) { return !h.acrossScenes; }), held_.end());
    ramp_ = Ramp::Off;
    rampValue_ = 0;
}

}  // namespace platform
