#include "platform/core/Engine.h"
#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>
#include "platform/core/Log.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
// Scaled waits compare against accumulated float frame times; this absorbs the rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
    if (g_current) throw std::logic_error("only one engine at a time");
    g_current = this;
    routines_.resize(1);  // slot 0 is never used, so a zero handle is always "none"
    // On replay the app's trips to the background come from the record.
    intents_.applicationPause = [this](bool toBackground) { ApplyApplicationPause(toBackground); };
}

Engine::~Engine() {
    UnloadScene();
    // DestroyNow removes from objects_, so take the last root each time rather than iterate.
    while (!objects_.empty()) {
        SceneObject* o = objects_.back().get();
        while (o->parent_) o = o->parent_;
        DestroyNow(o);
    }
    graveyard_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    templates_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, name);
    SceneObject* o = owned.get();
    if (parent && parent->isTemplate_) {
        // Parts of a template are not scene objects: finds must not see them, and they go
        // away with their template.
        templates_.push_back(std::move(owned));
    } else {
        o->registryIndex_ = int32_t(objects_.size());
        objects_.push_back(std::move(owned));
    }
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->isTemplate_ = parent->isTemplate_;
    }
    bool parentActive = parent ? (parent->activeInHierarchy_ && !parent->isTemplate_) : true;
    if (!o->isTemplate_) o->PropagateActivation(parentActive);
    return o;
}

SceneObject* Engine::CreateTemplate(const std::string& name, TemplateBuilder build, bool active) {
    auto owned = std::make_unique<SceneObject>(*this, name);
    SceneObject* t = owned.get();
    t->isTemplate_ = true;
    t->activeSelf_ = active;
    t->registryIndex_ = int32_t(templateBuilders_.size());
    templateBuilders_.push_back(build);
    templates_.push_back(std::move(owned));
    // The template object carries the same behaviours and fields as its copies, so the game
    // can read them (a spell template's record, say). It is never active.
    build(*t);
    return t;
}

SceneObject* Engine::BuildFromTemplate(SceneObject* original, SceneObject* parent, const Vec3* pos, const float* rot, bool activate) {
    if (!original || !original->isTemplate_ || original->parent_) {
        Log::Error("Instantiate: only templates can be copied");
        return nullptr;
    }
    auto owned = std::make_unique<SceneObject>(*this, original->name);
    SceneObject* o = owned.get();
    o->registryIndex_ = int32_t(objects_.size());
    objects_.push_back(std::move(owned));
    o->activeSelf_ = false;  // no lifecycle step runs while the copy is being built
    o->tag = original->tag;
    o->layer = original->layer;
    o->localPosition_ = original->localPosition_;
    o->localScale_ = original->localScale_;
    o->localRotation_ = original->localRotation_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    templateBuilders_[size_t(original->registryIndex_)](*o);
    o->tag = original->tag;
    o->layer = original->layer;
    if (pos) o->SetPosition(*pos);
    if (rot) o->SetRotation(*rot);
    o->TouchTransform();
    o->activeSelf_ = false;
    o->activeInHierarchy_ = false;
    if (activate && original->activeSelf_) o->SetActive(true);
    return o;
}

SceneObject* Engine::Instantiate(SceneObject* original, SceneObject* parent) {
    return BuildFromTemplate(original, parent, nullptr, nullptr);
}

SceneObject* Engine::Instantiate(SceneObject* original, Vec3 position, float rotationDegrees, SceneObject* parent) {
    return BuildFromTemplate(original, parent, &position, &rotationDegrees);
}

SceneObject* Engine::InstantiateInactive(SceneObject* original, Vec3 position, float rotationDegrees, SceneObject* parent) {
    return BuildFromTemplate(original, parent, &position, &rotationDegrees, false);
}

void Engine::Destroy(SceneObject* o) {
    if (!o || o->destroyed_ || o->pendingDestroy_ || o->isTemplate_) return;
    o->pendingDestroy_ = true;
    destroyQueue_.push_back(o);
}

void Engine::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    SceneObject* root = o;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

void Engine::RunDestroyQueue() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* o : queue)
            if (!o->destroyed_) DestroyNow(o);
    }
}

// Deactivates (so contacts and lists see it leave), runs the destroy steps, detaches, and moves
// the object to the graveyard: other objects may still hold a pointer and read `destroyed()`.
void Engine::DestroyNow(SceneObject* o) {
    DestroyTree(o, false);
    if (invokesOfDestroyed_) DisarmInvokesOfDestroyed();
}

// One sweep for the whole tree: scanning the queue per behaviour would make a big unload quadratic.
void Engine::DisarmInvokesOfDestroyed() {
    invokesOfDestroyed_ = false;
    for (auto& inv : invokes_)
        if (inv.target && inv.target->object_->destroyed_) {
            inv.target->pendingInvokes_ = 0;
            inv.target = nullptr;
        }
}

void Engine::DestroyTree(SceneObject* o, bool parentGoing) {
    if (o->destroyed_) return;
    if (o->activeInHierarchy_) {
        o->activeSelf_ = false;
        o->PropagateActivation(false);
    }
    // Children leave their list in one pass afterwards: one erase each would make a pool of
    // thousands quadratic.
    auto kids = o->children_;
    for (auto* c : kids) DestroyTree(c, /*parentGoing=*/c->parent_ == o);
    if (!kids.empty())
        o->children_.erase(std::remove_if(o->children_.begin(), o->children_.end(), [](SceneObject* c) { return c->destroyed_; }),
                           o->children_.end());
    o->destroyed_ = true;
    for (auto& b : o->behaviours_) {
        b->StopAllRoutines();
        if (b->created_) b->OnDestroyed();
        RemoveFromLists(*b);
        if (b->pendingInvokes_ > 0) invokesOfDestroyed_ = true;
        if (b->pendingStart_) {
            auto it = std::find(pendingStart_.begin(), pendingStart_.end(), b.get());
            if (it != pendingStart_.end()) *it = nullptr;
        }
    }
    if (physics_) physics_->OnObjectDestroyed(*o);
    if (o->parent_) {
        if (!parentGoing) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
        o->parent_ = nullptr;
    }
    int32_t idx = o->registryIndex_;
    if (idx >= 0 && size_t(idx) < objects_.size() && objects_[size_t(idx)].get() == o) {
        graveyard_.push_back(std::move(objects_[size_t(idx)]));
        if (size_t(idx) != objects_.size() - 1) {
            objects_[size_t(idx)] = std::move(objects_.back());
            objects_[size_t(idx)]->registryIndex_ = idx;
        }
        objects_.pop_back();
    }
    o->registryIndex_ = -1;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

SceneObject* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- behaviour lifecycle

void Engine::OnBehaviourAttached(Behaviour& b) {
    if (b.object_->activeInHierarchy_) ActivateBehaviour(b);
}

void Engine::ActivateBehaviour(Behaviour& b) {
    SceneObject& o = *b.object_;
    if (!o.activeInHierarchy_) return;
    if (!b.created_) {
        b.created_ = true;
        b.OnCreate();
        if (!o.activeInHierarchy_) return;
    }
    if (!b.enabled_ || b.inLists_) return;
    AddToLists(b);
    if (!b.started_ && !b.pendingStart_) {
        b.pendingStart_ = true;
        pendingStart_.push_back(&b);
    }
    b.OnActivate();
}

void Engine::DeactivateBehaviour(Behaviour& b) {
    bool wasActive = b.inLists_;
    RemoveFromLists(b);
    // Routines end with their object's deactivation, not with disabling the behaviour.
    if (!b.object_->activeInHierarchy_) b.StopAllRoutines();
    if (wasActive) b.OnDeactivate();
}

void Engine::AddToLists(Behaviour& b) {
    b.inLists_ = true;
    b.listedSteps_ = b.steps_;
    for (int l = 0; l < 3; ++l) {
        if (!(b.listedSteps_ & (1u << l))) continue;
        b.listIndex_[l] = int32_t(stepLists_[l].size());
        stepLists_[l].push_back(&b);
    }
}

void Engine::RemoveFromLists(Behaviour& b) {
    if (!b.inLists_) return;
    b.inLists_ = false;
    for (int l = 0; l < 3; ++l) {
        if (!(b.listedSteps_ & (1u << l))) continue;
        std::vector<Behaviour*>& list = stepLists_[l];
        int32_t i = b.listIndex_[l];
        if (i >= 0 && size_t(i) < list.size() && list[size_t(i)] == &b) {
            list[size_t(i)] = nullptr;
            ++listHoles_[l];
        }
        b.listIndex_[l] = -1;
    }
    b.listedSteps_ = 0;
}

// Keeps the update order stable: behaviours run in the order they became active. Only between
// phases (loops index the lists), and only once holes are a good part of a list: squeezing
// touches every behaviour in it.
void Engine::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        std::vector<Behaviour*>& list = stepLists_[l];
        if (listHoles_[l] == 0 || listHoles_[l] * 8 < list.size()) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Behaviour* b = list[r];
            if (!b) continue;
            b->listIndex_[l] = int32_t(w);
            list[w++] = b;
        }
        list.resize(w);
        listHoles_[l] = 0;
    }
}

// Behaviours that join during the loop are reached in the same pass (once started).
// Thousands of behaviours lie all over the heap: each would stall the loop on a cache miss, so
// the ones a little ahead, and then their objects, are fetched early.
template <class F>
void Engine::RunStep(int l, F&& call) {
    std::vector<Behaviour*>& list = stepLists_[l];
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + 2 * kAhead < list.size())
            if (Behaviour* far = list[i + 2 * kAhead]) __builtin_prefetch(far);
        if (i + kAhead < list.size())
            if (Behaviour* near = list[i + kAhead]) __builtin_prefetch(near->object_);
        if (Behaviour* b = list[i]; b && b->started_) call(*b);
    }
}

void Engine::RunPendingStarts() {
    // New starts may be queued by the steps that run here; they run in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        if (!b->isActiveAndEnabled()) {
            b->pendingStart_ = false;  // queued again on its next activation
            continue;
        }
        b->pendingStart_ = false;
        b->started_ = true;
        b->OnFirstFrame();
    }
    pendingStart_.clear();
}

// ---------------------------------------------------------------- frame

int Engine::Advance(double realSeconds, const std::function<void()>& beforeFrame) {
    if (sceneLoading()) {
        // Loading frames pass no game time, and what the display spent on them is not made up
        // afterwards: the new scene starts with one frame.
        RunFrame();
        frameClock_.Restart();
        Render();
        return 0;
    }
    const int due = FramesDue(realSeconds);
    int ran = 0;
    while (ran < due && !sceneLoading()) {
        if (beforeFrame) beforeFrame();
        RunFrame();
        ++ran;
    }
    if (sceneLoading()) frameClock_.Restart();
    Render();
    return ran;
}

int Engine::FramesDue(double realSeconds) { return frameClock_.FramesDue(realSeconds); }

void Engine::RunFrame(float realDt) {
    if (sceneLoading()) {
        // The frame's time is not counted: the scene's first frame sees one frame's time only.
        // Nor its input: how many frames a load takes depends on the machine, so a tap during
        // it would land on a different step in a replay.
        intents_.DiscardQueued();
        ContinueLoading();
        return;
    }
    if (!(realDt > 0)) realDt = 0;  // also NaN
    if (realDt > 1.0f / 3.0f) realDt = 1.0f / 3.0f;
    // The step's intent first: its presses (a pause, a card) act before anything of the step.
    intents_.BeginStep();
    ++frame_;
    unscaledDeltaTime_ = realDt;
    realTime_ += realDt;
    const float timeScale = this->timeScale();
    deltaTime_ = realDt * timeScale;
    const double frames = realDt == kFrameSeconds ? 1.0 : double(realDt) * FrameClock::kFramesPerSecond;
    frameGameFrames_ = frames * double(timeScale);
    holds_.Tick(realTime_);
    scaledTime_ += deltaTime_;
    accumulator_ += deltaTime_;

    RunPendingStarts();
    while (accumulator_ + 1e-9 >= fixedDeltaTime_) {
        RunPhysicsStep();
        accumulator_ -= fixedDeltaTime_;
    }
    RunPendingStarts();

    RunStep(0, [this](Behaviour& b) {
        if (b.frameStamp_ == frame_) return;
        b.frameStamp_ = frame_;
        b.OnFrame();
    });
    CompactLists();
    RunDueCalls();
    RunStep(2, [this](Behaviour& b) {
        if (b.afterStamp_ == frame_) return;
        b.afterStamp_ = frame_;
        b.OnAfterFrame();
    });
    CompactLists();
    RunDestroyQueue();

    if (asyncLoad_ && !asyncLoad_->done_) {
        auto& op = *asyncLoad_;
        if (op.stepsDone_ < asyncLoadFrames) ++op.stepsDone_;
        // Exactly 0.9 once loaded: 0.9f * n / n rounds below 0.9f for some n (12 among them),
        // and callers gate activation on progress >= 0.9.
        op.progress_ = op.stepsDone_ >= asyncLoadFrames ? 0.9f : 0.9f * float(op.stepsDone_) / float(asyncLoadFrames);
        if (op.stepsDone_ >= asyncLoadFrames && op.allowSceneActivation) {
            op.progress_ = 1.0f;
            op.done_ = true;
            pendingScene_ = op.sceneIndex_;
        }
    }
    if (pendingScene_ >= 0) {
        int idx = pendingScene_;
        pendingScene_ = -1;
        SwitchScene(idx);
        loadingWorkLeft_ = bool(loadingWork);
        if (sceneLoading()) holds_.TakeAcrossScenes(kLoadingHold);
    }
}

void Engine::ApplicationPause(bool paused) {
    // A replay's run plays its own record, whatever the viewer's app does.
    if (intents_.replaying()) return;
    ApplyApplicationPause(paused);
    intents_.RecordApplied(paused ? Intents::kToBackground : Intents::kToForeground);
}

void Engine::ApplyApplicationPause(bool paused) {
    // Going: the behaviours look at the game as it was; coming back: as it is now.
    if (!paused) holds_.Release(kBackgroundHold);
    // Each behaviour once, from the first step list it is in; index loops, since a handler may
    // add behaviours.
    for (int l = 0; l < 3; ++l) {
        for (size_t i = 0; i < stepLists_[l].size(); ++i) {
            Behaviour* b = stepLists_[l][i];
            if (!b || !b->started_) continue;
            uint8_t earlier = uint8_t(b->listedSteps_ & ((1u << l) - 1));
            if (earlier == 0) b->OnApplicationPause(paused);
        }
    }
    CompactLists();
    if (paused) holds_.TakeAcrossScenes(kBackgroundHold);
}

void Engine::RunPhysicsStep() {
    inPhysicsStep_ = true;
    ++physicsSteps_;
    RunStep(1, [this](Behaviour& b) {
        if (b.physicsStamp_ == physicsSteps_) return;
        b.physicsStamp_ = physicsSteps_;
        b.OnPhysicsStep();
    });
    auto waiters = std::move(physicsWaiters_);
    physicsWaiters_.clear();
    for (auto [slot, gen] : waiters) {
        RoutineState& s = routines_[slot];
        if (s.generation == gen && s.kind == WaitKind::NextPhysicsStep) ResumeRoutine(s);
    }
    if (physics_) physics_->StepWorld(fixedDeltaTime_);
    CompactLists();
    inPhysicsStep_ = false;
}

void Engine::RunDueCalls() {
    // Delayed calls first, in order of due time, then scheduling order.
    auto invokeLater = [](const Invoke& a, const Invoke& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; };
    std::vector<Invoke> notYet;
    while (!invokes_.empty() && invokes_.front().due <= scaledTime_ + kTimeEpsilon) {
        std::pop_heap(invokes_.begin(), invokes_.end(), invokeLater);
        Invoke inv = std::move(invokes_.back());
        invokes_.pop_back();
        if (inv.frame >= frame_) { notYet.push_back(std::move(inv)); continue; }
        if (!inv.target) continue;
        --inv.target->pendingInvokes_;
        inv.call();
    }
    for (auto& inv : notYet) {
        invokes_.push_back(std::move(inv));
        std::push_heap(invokes_.begin(), invokes_.end(), invokeLater);
    }

    auto runTimed = [&](std::vector<Timed>& heap, double now) {
        std::vector<Timed> later;
        while (!heap.empty() && heap.front().due <= now + kTimeEpsilon) {
            std::pop_heap(heap.begin(), heap.end(), TimedLater{});
            Timed t = heap.back();
            heap.pop_back();
            if (t.slot & kTimerSlot) {
                const uint32_t index = t.slot & ~kTimerSlot;
                TimerState& ts = timers_[index];
                if (ts.generation != t.generation) continue;
                if (ts.frameRegistered >= frame_) { later.push_back(t); continue; }
                Behaviour* owner = ts.owner;
                const uint64_t payload = ts.payload;
                FreeTimer(index);
                owner->OnTimer(payload);
                continue;
            }
            RoutineState& s = routines_[t.slot];
            if (s.generation != t.generation || s.cancelled) continue;
            if (s.frameRegistered >= frame_) { later.push_back(t); continue; }
            ResumeRoutine(s);
        }
        for (auto& t : later) {
            heap.push_back(t);
            std::push_heap(heap.begin(), heap.end(), TimedLater{});
        }
    };
    runTimed(scaledWaiters_, scaledTime_);
    runTimed(realWaiters_, realTime_);

    auto waiters = std::move(frameWaiters_);
    frameWaiters_.clear();
    for (auto [slot, gen] : waiters) {
        RoutineState& s = routines_[slot];
        if (s.generation != gen || s.kind != WaitKind::NextFrame) continue;
        if (s.frameRegistered >= frame_) { frameWaiters_.push_back({slot, gen}); continue; }
        ResumeRoutine(s);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.object_ || !owner.object_->activeInHierarchy_) {
        Log::Warning("routine not started: " + (owner.object_ ? owner.object_->name : std::string("?")) + " is inactive");
        return {};
    }
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(routines_.size());
        routines_.emplace_back();
    }
    RoutineState& s = routines_[slot];
    uint32_t gen = s.generation + 1;
    if (gen == 0) gen = 1;
    s = RoutineState{};
    s.generation = gen;
    s.handle = routine.Release();
    s.owner = &owner;
    s.handle.promise().slot = slot;
    RoutineHandle h{slot, gen};
    // Drop handles of routines that ended, so a long-lived owner's list stays short. Not at
    // every start once many are running (an enemy held every frame by a pull keeps dozens):
    // the next sweep waits until the list has doubled.
    auto& list = owner.routines_;
    if (list.size() >= owner.routineSweepAt_) {
        list.erase(std::remove_if(list.begin(), list.end(), [this](const RoutineHandle& r) { return !IsRunning(r); }), list.end());
        owner.routineSweepAt_ = std::max<size_t>(Behaviour::kRoutineSweep, 2 * list.size());
    }
    list.push_back(h);
    ResumeRoutine(s);
    return h;
}

void Engine::ResumeRoutine(RoutineState& state) {
    uint32_t slot = uint32_t(&state - routines_.data());
    uint32_t gen = state.generation;
    state.kind = WaitKind::None;
    state.running = true;
    Routine::Handle h = state.handle;
    h.resume();
    // The routines vector may have grown during the step: look the state up again.
    RoutineState& s = routines_[slot];
    if (s.generation != gen) return;
    s.running = false;
    if (s.cancelled || h.done()) FreeRoutine(slot);
}

void Engine::Suspend(Routine::Handle h, WaitKind kind, float seconds) {
    uint32_t slot = h.promise().slot;
    if (slot == 0 || slot >= routines_.size() || routines_[slot].handle != h) return;
    RoutineState* s = &routines_[slot];
    s->kind = kind;
    s->frameRegistered = frame_;
    switch (kind) {
        case WaitKind::ScaledSeconds:
            s->due = scaledTime_ + double(seconds);
            scaledWaiters_.push_back({s->due, ++seq_, slot, s->generation});
            std::push_heap(scaledWaiters_.begin(), scaledWaiters_.end(), TimedLater{});
            break;
        case WaitKind::RealSeconds:
            s->due = realTime_ + double(seconds);
            realWaiters_.push_back({s->due, ++seq_, slot, s->generation});
            std::push_heap(realWaiters_.begin(), realWaiters_.end(), TimedLater{});
            break;
        case WaitKind::NextFrame: frameWaiters_.push_back({slot, s->generation}); break;
        case WaitKind::NextPhysicsStep: physicsWaiters_.push_back({slot, s->generation}); break;
        case WaitKind::Signal:
        case WaitKind::None: break;
    }
}

void Engine::Park(Routine::Handle h, std::vector<std::pair<uint32_t, uint32_t>>& waiters) {
    uint32_t slot = h.promise().slot;
    if (slot == 0 || slot >= routines_.size() || routines_[slot].handle != h) return;
    RoutineState& s = routines_[slot];
    s.kind = WaitKind::Signal;
    waiters.push_back({slot, s.generation});
}

void Engine::Wake(const std::vector<std::pair<uint32_t, uint32_t>>& waiters) {
    for (auto [slot, gen] : waiters) {
        if (slot >= routines_.size()) continue;
        RoutineState& s = routines_[slot];
        // A stopped routine has a new generation and stays asleep.
        if (s.generation != gen || s.kind != WaitKind::Signal) continue;
        s.kind = WaitKind::NextFrame;
        s.frameRegistered = frame_;
        frameWaiters_.push_back({slot, gen});
    }
}

void detail::SuspendRoutine(Routine::Handle h, WaitKind kind, float seconds) { Engine::Current().Suspend(h, kind, seconds); }

RoutineState* Engine::StateOf(RoutineHandle h) {
    if (!h || h.slot >= routines_.size()) return nullptr;
    RoutineState& s = routines_[h.slot];
    return s.generation == h.generation && s.handle ? &s : nullptr;
}
const RoutineState* Engine::StateOf(RoutineHandle h) const {
    if (!h || h.slot >= routines_.size()) return nullptr;
    const RoutineState& s = routines_[h.slot];
    return s.generation == h.generation && s.handle ? &s : nullptr;
}

bool Engine::IsRunning(RoutineHandle h) const {
    const RoutineState* s = StateOf(h);
    return s && !s->cancelled;
}

void Engine::StopRoutine(RoutineHandle h) {
    RoutineState* s = StateOf(h);
    if (!s) return;
    // A routine that is executing right now (it stopped itself, or its object was deactivated
    // from inside it) ends when it reaches its next wait.
    if (s->running) { s->cancelled = true; return; }
    FreeRoutine(h.slot);
}

void Engine::FreeRoutine(uint32_t slot) {
    RoutineState& s = routines_[slot];
    Routine::Handle h = s.handle;
    uint32_t gen = s.generation;
    s.handle = {};
    s.owner = nullptr;
    s.kind = WaitKind::None;
    s.cancelled = false;
    s.running = false;
    s.generation = gen + 1 == 0 ? 1 : gen + 1;  // invalidates outstanding handles and wait entries
    freeSlots_.push_back(slot);
    if (h) h.destroy();
}

void Engine::StartTimer(Behaviour& owner, float seconds, uint64_t payload) {
    if (!owner.object_ || !owner.object_->activeInHierarchy_) {
        Log::Warning("timer not started: " + (owner.object_ ? owner.object_->name : std::string("?")) + " is inactive");
        return;
    }
    uint32_t index;
    if (!freeTimers_.empty()) {
        index = freeTimers_.back();
        freeTimers_.pop_back();
    } else {
        index = uint32_t(timers_.size());
        timers_.emplace_back();
    }
    TimerState& ts = timers_[index];
    ts.owner = &owner;
    ts.payload = payload;
    ts.frameRegistered = frame_;
    ++owner.pendingTimers_;
    // Exactly what a routine's WaitSeconds pushes, so both wake in one order.
    scaledWaiters_.push_back({scaledTime_ + double(seconds), ++seq_, index | kTimerSlot, ts.generation});
    std::push_heap(scaledWaiters_.begin(), scaledWaiters_.end(), TimedLater{});
}

void Engine::CancelTimers(Behaviour& owner) {
    if (owner.pendingTimers_ == 0) return;
    for (uint32_t i = 0; i < timers_.size() && owner.pendingTimers_ > 0; ++i)
        if (timers_[i].owner == &owner) FreeTimer(i);
}

void Engine::FreeTimer(uint32_t index) {
    TimerState& ts = timers_[index];
    if (ts.owner) --ts.owner->pendingTimers_;
    ts.owner = nullptr;
    ts.payload = 0;
    ++ts.generation;  // its heap entry is stale now
    freeTimers_.push_back(index);
}

size_t Engine::liveRoutineCount() const {
    size_t n = 0;
    for (size_t i = 1; i < routines_.size(); ++i)
        if (routines_[i].handle) ++n;
    return n;
}

void Engine::ScheduleInvoke(Behaviour& target, const char* name, float delay, std::function<void()> call) {
    auto invokeLater = [](const Invoke& a, const Invoke& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; };
    invokes_.push_back({scaledTime_ + double(delay < 0 ? 0 : delay), ++seq_, frame_, &target, name, std::move(call)});
    ++target.pendingInvokes_;
    std::push_heap(invokes_.begin(), invokes_.end(), invokeLater);
}

size_t Engine::pendingInvokeCount(const Behaviour* target, const char* name) const {
    size_t n = 0;
    for (auto& inv : invokes_) {
        // A tree being destroyed has its calls disarmed once it is gone; they count as gone already.
        if (!inv.target || inv.target->object_->destroyed_) continue;
        if (target && inv.target != target) continue;
        if (name && std::string(inv.name) != name) continue;
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, SceneBuilder build) {
    if (index < 0) return;
    if (scenes_.size() <= size_t(index)) scenes_.resize(size_t(index) + 1);
    scenes_[size_t(index)] = std::move(build);
}

void Engine::LoadScene(int index) { pendingScene_ = index; }

AsyncOperation* Engine::LoadSceneAsync(int index) {
    // Callers keep the pointer to poll it; an earlier operation stays readable too.
    if (asyncLoad_) finishedLoads_.push_back(std::move(asyncLoad_));
    asyncLoad_ = std::make_unique<AsyncOperation>();
    asyncLoad_->sceneIndex_ = index;
    return asyncLoad_.get();
}

// Everything but the carried objects is deactivated first (so lists that enemies and contacts
// keep are emptied the normal way), then destroyed.
void Engine::UnloadScene() {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) roots.push_back(o.get());
    for (auto* r : roots) r->SetActive(false);
    for (auto* r : roots) DestroyNow(r);
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](SceneObject* o) { return o->destroyed_; }),
                        destroyQueue_.end());
    graveyard_.clear();
    ++unloads_;
    // The scene's holds went with what took them.
    holds_.ReleaseSceneHolds();
    // Templates belong to the scene that built them.
    templates_.clear();
    templateBuilders_.clear();
    // Pending calls of destroyed behaviours were disarmed; drop them.
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return !i.target; }), invokes_.end());
    std::make_heap(invokes_.begin(), invokes_.end(), [](const Invoke& a, const Invoke& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; });
}

void Engine::SwitchScene(int index) {
    if (index < 0 || size_t(index) >= scenes_.size() || !scenes_[size_t(index)]) {
        Log::Error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    UnloadScene();
    intents_.ResetForScene();
    loadSteps_.clear();
    nextLoadStep_ = 0;
    loadingWorkLeft_ = false;
    activeScene_ = index;
    sceneSwitchFrame_ = frame_;
    scenes_[size_t(index)](*this);
}

void Engine::LoadSceneNow(int index) {
    SwitchScene(index);
    RunLoadSteps(-1);
}

void Engine::AddLoadStep(std::function<void()> step) { loadSteps_.push_back(std::move(step)); }

void Engine::ContinueLoading() {
    if (loadStepsLeft()) RunLoadSteps(loadSliceMs);
    else loadingWorkLeft_ = loadingWork && loadingWork(loadSliceMs);
    if (!sceneLoading()) holds_.Release(kLoadingHold);
}

void Engine::RunLoadSteps(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    while (loadStepsLeft()) {
        // Moved out first: a step may add steps, which can move the list.
        std::function<void()> step = std::move(loadSteps_[nextLoadStep_++]);
        step();
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (budgetMs >= 0 && spent >= budgetMs) break;
    }
    if (!loadStepsLeft()) {
        loadSteps_.clear();
        nextLoadStep_ = 0;
    }
}

}  // namespace platform
