/*
 * Turns player input into one intent per step, a direction index plus presses and facts, and can
 * play a recorded stream back in its place. BeginStep fills the current step from the samplers and
 * queued presses, or from the replay, then derives the steering, appends to the recording and
 * dispatches the presses. Facts asked later join the step BeginStep opened, so it has to run
 * before the logic that reads them.
 */
#include "platform/core/Intents.h"
#include <algorithm>
#include "platform/core/SimMath.h"

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

// Scans all the presses, so it needs no order among them. A step past the end keeps the default
// direction.
StepIntent IntentStream::Step(size_t step) const {
    StepIntent s;
    if (step < directions.size()) s.direction = directions[step];
    for (const Press& p : presses)
        if (p.step == step) (p.fact ? s.facts : s.presses).push_back(p.control);
    return s;
}

// Example: (0, -1) is -0.25 turns, so d is -kDirections / 4, which the last line wraps to 3 *
// kDirections / 4. Half a turn of either sign ends at kDirections / 2.
int16_t Intents::DirectionOf(Vec2 steering) {
    if (!(steering.x * steering.x + steering.y * steering.y > 1e-10f)) return kStand;  // also NaN
    float turns = SimMath::Atan2(steering.y, steering.x) / kTwoPi;  // -0.5 .. 0.5
    // Rounded to the nearest; shifted to positive so the cast truncates like a floor.
    int d = int(turns * float(kDirections) + float(kDirections / 2) + 0.5f) - kDirections / 2;
    return int16_t(((d % kDirections) + kDirections) % kDirections);
}

Vec2 Intents::VectorOf(int16_t direction) {
    if (direction < 0 || direction >= kDirections) return {0, 0};
    // The four axes exactly: the keys' straight lines stay straight.
    switch (direction) {
        case 0: return {1, 0};
        case kDirections / 4: return {0, 1};
        case kDirections / 2: return {-1, 0};
        case 3 * kDirections / 4: return {0, -1};
        default: break;
    }
    float angle = float(direction) * (kTwoPi / float(kDirections));
    return {SimMath::Cos(angle), SimMath::Sin(angle)};
}

void Intents::Press(std::string_view control) {
    if (!live()) return;
    queued_.push_back({std::string(control), false});
}

// For a control whose effect has already happened: it is recorded and Pressed sees it, but
// Dispatch passes over it.
void Intents::RecordApplied(std::string_view control) {
    if (!live()) return;
    queued_.push_back({std::string(control), true});
}

uint16_t Intents::ControlIndex(std::string_view control) {
    auto& names = record_.controls;
    auto it = std::find(names.begin(), names.end(), control);
    if (it != names.end()) return uint16_t(it - names.begin());
    names.emplace_back(control);
    return uint16_t(names.size() - 1);
}

void Intents::BeginStep() {
    current_ = {};
    currentNames_.clear();
    currentFacts_.clear();
    std::vector<bool> applied;
    if (replaying()) {
        if (replayNext_ < replay_->stepCount()) {
            const size_t step = replayNext_++;
            current_.direction = replay_->directions[step];
            // The cursor only moves forward, so presses must be sorted by step. With steps 0, 0,
            // 3, step 0 takes two, steps 1 and 2 none, step 3 the last.
            auto& presses = replay_->presses;
            while (replayPress_ < presses.size() && presses[replayPress_].step < step) ++replayPress_;
            for (; replayPress_ < presses.size() && presses[replayPress_].step == step; ++replayPress_)
                (presses[replayPress_].fact ? current_.facts : current_.presses).push_back(presses[replayPress_].control);
            auto name = [&](uint16_t i) { return i < replay_->controls.size() ? replay_->controls[i] : std::string(); };
            for (uint16_t i : current_.presses) currentNames_.push_back(name(i));
            for (uint16_t i : current_.facts) currentFacts_.push_back(name(i));
        }
        // In a replay nothing has been applied beforehand, so presses recorded as applied are
        // dispatched too.
        applied.assign(currentNames_.size(), false);
    } else {
        if (live_) {
            // Samplers run before the direction and the queue are read, so what they change counts
            // in this step.
            for (auto& sample : samplers_) sample();
            current_.direction = liveDirection_;
        }
        for (auto& q : queued_) {
            currentNames_.push_back(q.control);
            applied.push_back(q.applied);
        }
        // Emptied before Dispatch: a press queued by a handler waits for the next step.
        queued_.clear();
        // Indices into the record's names, which grow with the first use of each.
        for (const std::string& name : currentNames_) current_.presses.push_back(ControlIndex(name));
    }
    // Taken from the index, not the raw input, so a replay steers exactly as the live run did.
    steering_ = VectorOf(current_.direction);
    ++steps_;
    if (recording_) {
        const uint32_t step = uint32_t(record_.directions.size());
        // Must precede Dispatch: a fact asked by a handler is filed under the last recorded
        // direction.
        record_.directions.push_back(current_.direction);
        for (uint16_t c : current_.presses) record_.presses.push_back({step, c, false});
    }
    Dispatch(applied);
}

// Offers each press to the handlers in order until one returns true.
void Intents::Dispatch(const std::vector<bool>& applied) {
    for (size_t i = 0; i < currentNames_.size(); ++i) {
        if (applied[i]) continue;
        if (currentNames_[i] == kToBackground || currentNames_[i] == kToForeground) {
            if (applicationPause) applicationPause(currentNames_[i] == kToBackground);
            continue;
        }
        // A handler may add handlers (a panel built on a press): go by index.
        for (size_t h = 0; h < handlers_.size(); ++h)
            if (handlers_[h](currentNames_[i])) break;
    }
}

// Only a yes is stored, so in a replay a missing name means no, and `ask` isn't called.
bool Intents::Fact(std::string_view name, const std::function<bool()>& ask) {
    if (replaying()) return std::find(currentFacts_.begin(), currentFacts_.end(), name) != currentFacts_.end();
    bool yes = ask();
    if (yes && live_) {
        uint16_t index = ControlIndex(name);
        current_.facts.push_back(index);
        currentFacts_.emplace_back(name);
        // Before the first recorded step, size() - 1 would wrap around.
        if (recording_ && !record_.directions.empty())
            record_.presses.push_back({uint32_t(record_.directions.size() - 1), index, true});
    }
    return yes;
}

bool Intents::Pressed(std::string_view control) const {
    return std::find(currentNames_.begin(), currentNames_.end(), control) != currentNames_.end();
}

void Intents::StartRecording() {
    recording_ = true;
    record_ = {};
}

void Intents::Replay(IntentStream stream) {
    replay_ = std::move(stream);
    replayNext_ = 0;
    replayPress_ = 0;
    queued_.clear();
}

// Samplers and handlers must be added again afterwards. The recorded stream and the replay's
// position are kept.
void Intents::ResetForScene() {
    queued_.clear();
    samplers_.clear();
    handlers_.clear();
    current_ = {};
    currentNames_.clear();
    currentFacts_.clear();
    steering_ = {0, 0};
    liveDirection_ = kStand;
    steps_ = 0;
    live_ = false;
    recording_ = false;
}

}  // namespace platform
