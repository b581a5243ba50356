/*
 * Passes a behaviour's enabling, routines, timers and delayed calls on to the engine of the object
 * it is attached to. Apart from the enabled state, the calls go straight through object_, so the
 * behaviour must be attached before they are used.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The flag changes before the engine is told; without an active object only the flag is kept.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) object_->engine().ActivateBehaviour(*this);
    else object_->engine().DeactivateBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return object_->engine().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (handle) object_->engine().StopRoutine(handle);
    handle = {};
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle) object_->engine().StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    // The list is moved out first, so the loop holds even if stopping a routine changes routines_.
    auto handles = std::move(routines_);
    routines_.clear();
    for (auto& h : handles) object_->engine().StopRoutine(h);
    if (pendingTimers_ > 0) object_->engine().CancelTimers(*this);
}

void Behaviour::StartTimer(float seconds, uint64_t payload) { object_->engine().StartTimer(*this, seconds, payload); }

void Behaviour::ScheduleInvoke(const char* name, float delay, std::function<void()> call) {
    object_->engine().ScheduleInvoke(*this, name, delay, std::move(call));
}

}  // namespace platform
