#pragma once
// A behaviour is a class attached to a scene object; the engine calls its lifecycle steps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Collider2D;
class Engine;

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    // Lifecycle steps. A derived class replaces a step; it calls the base step only where it means to.
    virtual void OnCreate() {}         // once, when its object first becomes active
    virtual void OnActivate() {}       // each time its object becomes active (after OnCreate the first time)
    virtual void OnFirstFrame() {}     // once, before its first frame step
    virtual void OnFrame() {}          // each frame
    virtual void OnPhysicsStep() {}    // each fixed physics step
    virtual void OnAfterFrame() {}     // each frame, after all frame steps
    virtual void OnDeactivate() {}     // each time its object becomes inactive
    virtual void OnDestroyed() {}      // when its object is destroyed (only if it was created)
    virtual void OnContactBegin(Collider2D& /*other*/) {}
    virtual void OnContactEnd(Collider2D& /*other*/) {}
    virtual void OnParticleEffectFinished() {}
    virtual void OnTimer(uint64_t /*payload*/) {}  // a timer started with StartTimer is due
    // The app went to the background (true: tab hidden, page closing, phone locked) or came
    // back (false). Outside the frame: store what must survive, pause what must not run on.
    // Reaches behaviours that take at least one per-frame step.
    virtual void OnApplicationPause(bool /*paused*/) {}

    SceneObject& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool started() const { return started_; }  // its first frame has run

    // Timed routines owned by this behaviour.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // clears the handle
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();  // and the timers
    // Calls OnTimer(payload) once `seconds` scaled seconds have passed (see Engine::StartTimer).
    void StartTimer(float seconds, uint64_t payload);

    // Delayed call after `delay` scaled seconds. Not cancelled by deactivation; dropped when
    // the object is destroyed. The name is kept for the log and for tests.
    template <class T>
    void Invoke(void (T::*method)(), const char* name, float delay) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke(name, delay, [self, method] { (self->*method)(); });
    }
    void ScheduleInvoke(const char* name, float delay, std::function<void()> call);

    // Which per-frame steps the engine should call; engine components switch off what they don't use.
    enum Step : uint8_t { kFrame = 1, kPhysics = 2, kAfterFrame = 4, kAll = 7 };
    uint8_t steps() const { return steps_; }

protected:
    void SetSteps(uint8_t steps) { steps_ = steps; }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool inLists_ = false;
    uint32_t pendingInvokes_ = 0;
    uint32_t pendingTimers_ = 0;  // timers waiting in the engine: cancelling scans them only when some are  // calls waiting in the engine's queue: a destroy scans it only when some are
    uint8_t steps_ = kAll;
    uint8_t listedSteps_ = 0;  // the step lists it sits in (steps_ when it became active)
    int32_t listIndex_[3] = {-1, -1, -1};
    // Frame / physics step numbers last run: a behaviour toggled off and on during a pass is
    // appended to the list again and must not run twice in it.
    uint64_t frameStamp_ = 0, afterStamp_ = 0, physicsStamp_ = 0;
    std::vector<RoutineHandle> routines_;
    static constexpr size_t kRoutineSweep = 17;
    size_t routineSweepAt_ = kRoutineSweep;  // list length at which ended handles are dropped
};

}  // namespace platform
