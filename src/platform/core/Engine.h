#pragma once
// The engine: owns the scene objects, runs the frame in a fixed order, keeps time,
// timed routines and delayed calls, and loads scenes.
//
// A frame: physics steps while the scaled-time accumulator holds one (each: physics steps of
// behaviours, routines waiting for a physics step, the world step, contact events); first-frame
// steps; frame steps; delayed calls and routines that are due; after-frame steps; destruction;
// scene switch.
//
// The game runs in frames of exactly kFrameSeconds of real time, whatever the display's rate:
// Advance turns a display frame's real time into whole frames (FrameClock) and renders once, so
// real-time waits, the level-up's half second and the resume ramp count frames and replay.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Holds.h"
#include "platform/core/Intents.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {

// Services the engine steps but does not own the logic of (physics, rendering).
class PhysicsHook {
public:
    virtual ~PhysicsHook() = default;
    virtual void StepWorld(float dt) = 0;     // world step and contact dispatch
    virtual void OnObjectDestroyed(SceneObject&) {}
};

struct RoutineState {
    Routine::Handle handle{};
    Behaviour* owner = nullptr;
    uint32_t generation = 0;
    WaitKind kind = WaitKind::None;
    double due = 0;
    uint64_t frameRegistered = 0;
    bool running = false;
    bool cancelled = false;
};

// Progress of an asynchronous scene load: rises to 0.9 and holds there until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
private:
    friend class Engine;
    int sceneIndex_ = 0;
    int stepsDone_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game code talks to; one at a time.
    static Engine& Current();
    static bool HasCurrent();

    // The length of every frame the game runs.
    static constexpr float kFrameSeconds = 1.0f / FrameClock::kFramesPerSecond;

    // A display frame of `realSeconds`: the frames that are due (none, one or a few), each after
    // `beforeFrame` (where the frame's input goes in), then the render point once. A frame that
    // switches scenes ends the display frame: loading frames come next. Returns the frames run.
    int Advance(double realSeconds, const std::function<void()>& beforeFrame = {});
    // Advance's parts, for a loop that looks at the game after each frame.
    int FramesDue(double realSeconds);
    // One frame of `realDeltaSeconds` (clamped to 1/3 s) without the render point; a loading
    // frame while a scene is being built.
    void RunFrame(float realDeltaSeconds = kFrameSeconds);
    void Render() {
        if (onRender) onRender();
    }
    // A frame and its render point: tests step this way, with any frame length.
    void Step(float realDeltaSeconds) {
        RunFrame(realDeltaSeconds);
        Render();
    }
    const FrameClock& frameClock() const { return frameClock_; }
    // Tells every active behaviour that the app went to the background or came back. Called
    // by the presentation between frames, at once (a hidden page may run no further frame).
    void ApplicationPause(bool paused);

    // ---- Intents: what the player asks of each step (see Intents.h).
    Intents& intents() { return intents_; }
    const Intents& intents() const { return intents_; }

    // ---- Objects
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // A template is built by `build` on a fresh object each time it is instantiated. The
    // template object itself is inert: it never runs lifecycle steps.
    using TemplateBuilder = std::function<void(SceneObject& root)>;
    SceneObject* CreateTemplate(const std::string& name, TemplateBuilder build, bool active = true);
    SceneObject* Instantiate(SceneObject* original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(SceneObject* original, Vec3 position, float rotationDegrees, SceneObject* parent = nullptr);
    // A copy that stays inactive whatever the template says: pools make their copies this way,
    // so creation steps wait for the first activation.
    SceneObject* InstantiateInactive(SceneObject* original, Vec3 position, float rotationDegrees, SceneObject* parent = nullptr);
    void Destroy(SceneObject* object);    // at the end of the frame
    void DontDestroyOnLoad(SceneObject* object);

    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;  // active only
    SceneObject* FindWithTag(const std::string& tag) const;
    SceneObject* Find(const std::string& name) const;  // active only
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    size_t objectCount() const { return objects_.size(); }
    // The id of the newest object (ids rise), and how many times a scene was unloaded: a
    // destroyed object stays readable until then.
    uint64_t newestObjectId() const { return nextObjectId_; }
    uint64_t unloadCount() const { return unloads_; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // ---- Time
    // Derived from the holds: nobody sets it.
    float timeScale() const { return holds_.timeScale(); }
    Holds& holds() { return holds_; }
    const Holds& holds() const { return holds_; }
    // Hold names of the engine's own.
    static constexpr const char* kBackgroundHold = "app in background";
    static constexpr const char* kLoadingHold = "scene loading";
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // This frame's game time counted in frames of kFrameSeconds: its time scale in a frame of
    // that length. Sums of it are exact (whole numbers while the scale is 0 or 1), unlike sums of
    // deltaTime.
    double frameGameFrames() const { return frameGameFrames_; }
    double time() const { return scaledTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    uint64_t frameCount() const { return frame_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }
    int targetFrameRate = -1;
    int screenRefreshRate = 60;

    // ---- Random numbers, shared by everything.
    RandomGenerator& random() { return random_; }

    // ---- Routines and delayed calls
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void ScheduleInvoke(Behaviour& target, const char* name, float delay, std::function<void()> call);
    size_t pendingInvokeCount(const Behaviour* target = nullptr, const char* name = nullptr) const;
    size_t liveRoutineCount() const;
    // Timers: owner.OnTimer(payload) once `seconds` scaled seconds have passed, woken in one
    // order with the routines' waits (due time, then start) but without a routine's frame or
    // bookkeeping; for the many short waits of thousands of objects. Cancelled with the owner's
    // routines (deactivation, destruction, StopAllRoutines).
    void StartTimer(Behaviour& owner, float seconds, uint64_t payload);
    void CancelTimers(Behaviour& owner);
    size_t pendingTimerCount() const { return timers_.size() - freeTimers_.size(); }

    // ---- Scenes
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int index, SceneBuilder build);
    void LoadScene(int index);                  // switches at the end of this frame
    AsyncOperation* LoadSceneAsync(int index);  // switches once progress reached 0.9 and activation is allowed
    void LoadSceneNow(int index);               // start-up and tests: built whole, load steps too
    // A builder may leave parts of a heavy scene for later, in order. A scene switched to during
    // play is finished over the next frames, a slice of steps per frame, and those frames do
    // nothing else: no time passes, no behaviour steps, and the picture is not redrawn. A step
    // may add steps; they come after those already waiting.
    void AddLoadStep(std::function<void()> step);
    bool sceneLoading() const { return loadStepsLeft() || loadingWorkLeft_; }
    // Work of others for a scene switched to during play, once its steps are done (the
    // presentation rasterising the scene's sprites): given a time budget in milliseconds, true
    // while some is left. The scene stays loading until then.
    std::function<bool(double budgetMs)> loadingWork;
    // Wall-clock time a loading frame spends on steps before leaving the rest to the next
    // (at least one step per frame).
    double loadSliceMs = 4;
    int activeSceneIndex() const { return activeScene_; }
    // The frame in which the current scene was built (0 before the first frame).
    uint64_t sceneSwitchFrame() const { return sceneSwitchFrame_; }
    bool quitRequested = false;
    // Frames an asynchronous load takes to reach 0.9 (work is spread over them).
    int asyncLoadFrames = 12;

    // ---- Hooks
    void SetPhysics(PhysicsHook* hook) { physics_ = hook; }
    PhysicsHook* physics() const { return physics_; }
    // Called for every frame's render point (after all logic); set by the presentation layer.
    std::function<void()> onRender;

    // Internal, used by SceneObject and Behaviour.
    void OnBehaviourAttached(Behaviour& b);
    void ActivateBehaviour(Behaviour& b);
    void DeactivateBehaviour(Behaviour& b);
    uint64_t NextObjectId() { return ++nextObjectId_; }
    uint32_t NextTransformVersion() { return ++transformCounter_; }
    void ResumeRoutine(RoutineState& state);
    void Suspend(Routine::Handle h, WaitKind kind, float seconds);
    // Signals: a parked routine waits until woken; a woken one resumes on the next frame.
    void Park(Routine::Handle h, std::vector<std::pair<uint32_t, uint32_t>>& waiters);
    void Wake(const std::vector<std::pair<uint32_t, uint32_t>>& waiters);

private:
    void ApplyApplicationPause(bool paused);
    void RunPendingStarts();
    void RunPhysicsStep();
    void RunDueCalls();
    void RunDestroyQueue();
    void DestroyNow(SceneObject* o);
    // parentGoing: the parent is being destroyed too and drops its destroyed children itself.
    void DestroyTree(SceneObject* o, bool parentGoing);
    void DisarmInvokesOfDestroyed();
    void SwitchScene(int index);
    void RunLoadSteps(double budgetMs);
    void ContinueLoading();
    bool loadStepsLeft() const { return nextLoadStep_ < loadSteps_.size(); }
    void UnloadScene();
    void AddToLists(Behaviour& b);
    void RemoveFromLists(Behaviour& b);
    void CompactLists();
    template <class F>
    void RunStep(int list, F&& call);
    RoutineState* StateOf(RoutineHandle h);
    const RoutineState* StateOf(RoutineHandle h) const;
    void FreeRoutine(uint32_t slot);
    SceneObject* BuildFromTemplate(SceneObject* original, SceneObject* parent, const Vec3* pos, const float* rot, bool activate = true);

    struct Timed {
        double due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
    };
    struct Invoke {
        double due;
        uint64_t seq;
        uint64_t frame;
        Behaviour* target;
        const char* name;
        std::function<void()> call;
    };
    struct TimedLater {
        bool operator()(const Timed& a, const Timed& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;  // destroyed objects stay readable until the scene ends
    std::vector<TemplateBuilder> templateBuilders_;
    std::vector<SceneObject*> destroyQueue_;

    // Active and enabled behaviours, one list per step they take (frame, physics, after frame), in
    // the order they became active; a step's loop touches only the behaviours that take it. Holes
    // left by leavers are skipped, and squeezed out between phases once they are many.
    std::vector<Behaviour*> stepLists_[3];
    size_t listHoles_[3] = {0, 0, 0};
    std::vector<Behaviour*> pendingStart_;

    std::vector<RoutineState> routines_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::pair<uint32_t, uint32_t>> frameWaiters_, physicsWaiters_;
    std::vector<Timed> scaledWaiters_, realWaiters_;  // heaps
    // Timers sit in the scaled heap with this bit set in their slot.
    static constexpr uint32_t kTimerSlot = 0x80000000u;
    struct TimerState {
        Behaviour* owner = nullptr;
        uint64_t payload = 0;
        uint64_t frameRegistered = 0;
        uint32_t generation = 0;
    };
    std::vector<TimerState> timers_;
    std::vector<uint32_t> freeTimers_;
    void FreeTimer(uint32_t index);
    bool invokesOfDestroyed_ = false;  // a destroyed behaviour still has calls queued
    std::vector<Invoke> invokes_;                    // heap by (due, seq)
    uint64_t seq_ = 0;

    std::vector<SceneBuilder> scenes_;
    int activeScene_ = -1;
    uint64_t sceneSwitchFrame_ = 0;
    int pendingScene_ = -1;
    std::unique_ptr<AsyncOperation> asyncLoad_;
    std::vector<std::function<void()>> loadSteps_;
    size_t nextLoadStep_ = 0;
    bool loadingWorkLeft_ = false;
    std::vector<std::unique_ptr<AsyncOperation>> finishedLoads_;

    PhysicsHook* physics_ = nullptr;
    RandomGenerator random_;
    FrameClock frameClock_;

    Holds holds_;
    Intents intents_;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double frameGameFrames_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double scaledTime_ = 0, realTime_ = 0, accumulator_ = 0;
    uint64_t frame_ = 0, physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
    uint64_t nextObjectId_ = 0;
    uint64_t unloads_ = 0;
    uint32_t transformCounter_ = 0;
};

// Static access for game code, in the engine's terms.
struct Time {
    static float deltaTime() { return Engine::Current().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
    static float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
    static float timeScale() { return Engine::Current().timeScale(); }
    static Holds& holds() { return Engine::Current().holds(); }
    static Intents& intents() { return Engine::Current().intents(); }
    static float time() { return float(Engine::Current().time()); }
    static float realtimeSinceStartup() { return float(Engine::Current().realtimeSinceStartup()); }
    static uint64_t frameCount() { return Engine::Current().frameCount(); }
};

}  // namespace platform
