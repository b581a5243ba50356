#pragma once
// Sprite animation: clips by name (frames, optional property tracks, events), flags and triggers
// by name, and transitions between clips. Runs on scaled time unless told otherwise, so a frozen
// game freezes its animations; disabling the animator holds the current pose.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
struct Keyframe {
    float time;
    T value;
};

struct AnimationEvent {
    float time = 0;
    std::string name;            // the behaviour operation it calls, for the log and tests
    std::function<void()> call;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;          // seconds
    bool loop = true;
    std::vector<std::string> frames{};  // sprites shown evenly over the length
    // Property tracks, linear between keys; empty tracks leave the property alone.
    std::vector<Keyframe<Vec3>> localPosition{};
    std::vector<Keyframe<Vec3>> localScale{};
    std::vector<Keyframe<float>> rotation{};
    std::vector<Keyframe<float>> alpha{};
    std::vector<AnimationEvent> events{};
    std::string next{};             // a clip that follows when a non-looping clip ends
    // Tracks add to the position and multiply the scale the object had when the clip started;
    // otherwise they set them.
    bool relative = false;
};

struct AnimatorTransition {
    std::string from;             // "" for any clip
    std::string to;
    std::string parameter;        // a flag or a trigger
    bool value = true;            // for flags: the value that fires the transition
    bool isTrigger = false;
    bool atEnd = false;           // wait for the current clip to end
};

class Image;
class SpriteRenderer;
class TextLabel;

class Animator : public Behaviour {
public:
    Animator() { SetSteps(kFrame); }

    void AddClip(AnimationClip clip);
    void AddTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }
    std::string defaultClip;
    bool useUnscaledTime = false;

    // Plays a clip from its start; events at time 0 fire at once.
    void Play(const std::string& clip);
    const AnimationClip* GetClip(const std::string& name) const;
    float GetClipLength(const std::string& name) const;  // 0 when there is no such clip
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Advances by dt seconds: fires crossed events, applies tracks and frames, follows transitions.
    void Advance(float dt);

    void OnActivate() override;
    void OnFrame() override;

private:
    void Apply();
    void Evaluate();
    void FireEvents(float from, float to, const AnimationClip& clip);
    void FindTargets();

    std::map<std::string, AnimationClip> clips_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string current_;
    // The playing clip's node in clips_ (map nodes stay put): saves a name lookup per use.
    const AnimationClip* currentClip_ = nullptr;
    float time_ = 0;
    Vec3 basePosition_{}, baseScale_{1, 1, 1};
    // The object's renderer (or picture), and the frame this animator last gave it (an entry of a clip's
    // frames; the animator owns the sprite of what it animates).
    SpriteRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;  // frames go to it when there is no renderer
    TextLabel* label_ = nullptr;
    const std::string* shownFrame_ = nullptr;
};

}  // namespace platform
