#pragma once
// What the player asks of each step, and nothing else: a steering direction and presses of
// named controls (a button by its name, the pause key, a tap, an ad's outcome). Touches, mouse,
// keys and bots all end here; the simulation and its UI act on the step's intent, never on
// pixels. A run is then a function of its intents: recorded as they are taken, a run plays
// again by feeding them back.
//
// Live: producers set the steering and queue presses between steps; each step takes them in
// order. Replaying: each step takes the next recorded intent and live input is ignored.
// Presses are dispatched to handlers at the start of the step (a button clicks); those no
// handler takes stay readable for the step (Pressed).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/Math.h"

namespace platform {

struct StepIntent {
    // A direction of kDirections around the circle (0 = +x, counter-clockwise), or kStand.
    int16_t direction = -1;
    // Indices into the control names, in the order pressed.
    std::vector<uint16_t> presses;
    // Answers from outside that were yes (by name index): an advertisement was ready.
    std::vector<uint16_t> facts;
    bool operator==(const StepIntent&) const = default;
};

// A recorded run of intents: a direction a step (two bytes: an hour is under half a megabyte),
// and the presses and answers, few, by step.
struct IntentStream {
    struct Press {
        uint32_t step;
        uint16_t control;  // index into controls
        bool fact;         // an answer from outside, not a press
        bool operator==(const Press&) const = default;
    };
    std::vector<std::string> controls;
    std::vector<int16_t> directions;
    std::vector<Press> presses;  // by step, in the order they came
    size_t stepCount() const { return directions.size(); }
    StepIntent Step(size_t step) const;
    bool operator==(const IntentStream&) const = default;
};

class Intents {
public:
    static constexpr int kDirections = 1024;
    static constexpr int16_t kStand = -1;
    // Steering vectors become directions once, where they enter: a replay then holds exactly
    // what the game read.
    static int16_t DirectionOf(Vec2 steering);
    static Vec2 VectorOf(int16_t direction);

    // Control names the platform itself presses.
    static constexpr const char* kPauseKey = "pause key";    // Escape or a phone's Back
    static constexpr const char* kTap = "tap";               // the primary pointer went down
    static constexpr const char* kToBackground = "app to background";
    static constexpr const char* kToForeground = "app to foreground";

    // ---- Producers (between steps)
    // Live input counts only while a run takes intents (the game scene); the menus act at once.
    bool live() const { return live_ && !replaying(); }
    void SetLive(bool live) { live_ = live; }
    void SetSteering(Vec2 steering) { liveDirection_ = DirectionOf(steering); }
    void Press(std::string_view control);
    // Something the platform already did at once (the app went to the background, where a
    // hidden page may run no further frame): recorded with the next step, handled on replay only.
    void RecordApplied(std::string_view control);
    // A question the run asks the world outside (is an advertisement ready?): answered by `ask`
    // and kept with the step when live, read from the record on replay.
    bool Fact(std::string_view name, const std::function<bool()>& ask);
    // Called at the start of every live step, before the intent is taken (the keys are polled).
    void AddSampler(std::function<void()> sampler) { samplers_.push_back(std::move(sampler)); }

    // The engine's: replays the app's trips to the background. Kept across scenes.
    std::function<void(bool toBackground)> applicationPause;

    // ---- Handlers: true when the press was theirs. Tried in the order added.
    using PressHandler = std::function<bool(std::string_view control)>;
    void AddHandler(PressHandler handler) { handlers_.push_back(std::move(handler)); }

    // ---- The step (called by the engine at the start of every step that runs)
    void BeginStep();
    const StepIntent& step() const { return current_; }
    Vec2 steering() const { return steering_; }
    bool Pressed(std::string_view control) const;
    // Steps begun since the scene was built.
    uint64_t stepIndex() const { return steps_; }

    // ---- Recording and replaying
    void StartRecording();
    bool recording() const { return recording_; }
    const IntentStream& recorded() const { return record_; }
    void Replay(IntentStream stream);
    bool replaying() const { return replay_.has_value(); }
    // Every recorded step played.
    bool replayEnded() const { return replaying() && replayNext_ >= replay_->stepCount(); }

    // Presses waiting for a step are dropped (a loading frame's).
    void DiscardQueued() { queued_.erase(std::remove_if(queued_.begin(), queued_.end(), [](const Queued& q) { return !q.applied; }), queued_.end()); }
    // A new scene: its controls are new, nothing queued for the old one carries over.
    void ResetForScene();

private:
    uint16_t ControlIndex(std::string_view control);
    void Dispatch(const std::vector<bool>& applied);

    struct Queued {
        std::string control;
        bool applied;
    };
    bool live_ = false;
    int16_t liveDirection_ = kStand;
    std::vector<Queued> queued_;
    std::vector<std::function<void()>> samplers_;
    std::vector<PressHandler> handlers_;

    StepIntent current_;
    std::vector<std::string> currentNames_;  // the names of current_'s presses
    std::vector<std::string> currentFacts_;
    Vec2 steering_{0, 0};
    uint64_t steps_ = 0;

    bool recording_ = false;
    IntentStream record_;
    std::optional<IntentStream> replay_;
    size_t replayNext_ = 0;
    size_t replayPress_ = 0;  // the first of replay_'s presses not yet taken
};

}  // namespace platform
