/*
 * Plays named clips on a scene object. Each frame, OnFrame hands scaled or unscaled time to
 * Advance, which moves the clock, fires the events passed on the way, writes the sampled pose
 * through Apply and lets Evaluate pick a transition. Play switches the clip and rewinds the clock,
 * whether it is called on activation, by a transition, for a chained clip or from an event. Events
 * run in the middle of this, so current_, currentClip_ and time_ may change during FireEvents.
 */
#include "platform/render/Animator.h"
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace platform {
namespace {
// Needs at least one key, in ascending time; callers test for empty first. Times outside the keys
// clamp to the end values. With keys 10 at 1 s and 20 at 3 s, t = 2 gives u = 0.5 and the result
// 15.
template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    }
    return keys.back().value;
}
}  // namespace

void Animator::AddClip(AnimationClip clip) {
    std::string name = clip.name;
    clips_[name] = std::move(clip);
    shownFrame_ = nullptr;  // its frames may be new
    if (defaultClip.empty()) defaultClip = name;
}

const AnimationClip* Animator::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

float Animator::GetClipLength(const std::string& name) const {
    auto* c = GetClip(name);
    return c ? c->length : 0.0f;
}

void Animator::Play(const std::string& clip) {
    auto* c = GetClip(clip);
    if (!c) return;
    // Taken before the first Apply, which would already have moved the object off its base.
    if (c->relative) {
        basePosition_ = object().localPosition();
        baseScale_ = object().localScale();
    }
    current_ = clip;
    currentClip_ = c;
    time_ = 0;
    // The window excludes its start, so it opens below zero to let events at time 0 fire.
    FireEvents(-1.0f, 0.0f, *c);
    // An event at time 0 may have played another clip, which has then applied its own pose.
    if (current_ == clip) Apply();
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }

void Animator::OnActivate() {
    // An object coming out of a pool starts its default clip afresh.
    if (!defaultClip.empty()) Play(defaultClip);
}

void Animator::OnFrame() {
    float dt = useUnscaledTime ? object().engine().unscaledDeltaTime() : object().engine().deltaTime();
    Advance(dt);
}

void Animator::FireEvents(float from, float to, const AnimationClip& clip) {
    if (clip.events.empty()) return;
    std::string playing = current_;
    for (auto& e : clip.events) {
        if (e.time > from && e.time <= to && e.call) {
            e.call();
            // An event may deactivate the object or switch clips; stop firing this clip's events.
            if (current_ != playing || !object().activeInHierarchy() || !enabled()) return;
        }
    }
}

void Animator::Advance(float dt) {
    if (current_.empty()) {
        Evaluate();
        return;
    }
    const AnimationClip* clip = currentClip_;
    if (!clip) return;
    float before = time_;
    time_ += dt;
    if (clip->loop && clip->length > 0) {
        while (time_ > clip->length) {
            FireEvents(before, clip->length, *clip);
            if (current_ != clip->name || !object().activeInHierarchy()) return;
            time_ -= clip->length;
            // Just below zero, so events at time 0 fire again on every wrap. With length 1, time
            // 0.9 and dt 0.3, the windows are 0.9 to 1.0, then this value to 0.2.
            before = -1e-6f;
        }
        FireEvents(before, time_, *clip);
    } else {
        // Once the clip is over, the window starts at or past its end and is empty, so end events
        // do not repeat.
        float end = std::min(time_, clip->length);
        FireEvents(before, end, *clip);
        if (current_ != clip->name || !object().activeInHierarchy()) return;
        if (time_ >= clip->length && !clip->next.empty() && GetClip(clip->next)) {
            Play(clip->next);
            return;
        }
    }
    Apply();
    Evaluate();
}

void Animator::Evaluate() {
    const AnimationClip* clip = currentClip_;
    bool ended = clip && !clip->loop && time_ >= clip->length;
    for (auto& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without this, a transition from any clip would restart its own target every frame while
        // its bool holds.
        if (t.to == current_ && t.from.empty()) continue;
        if (t.atEnd && !ended) continue;
        bool fire = false;
        if (t.isTrigger) {
            auto it = triggers_.find(t.parameter);
            fire = it != triggers_.end() && it->second;
            // A trigger is used up only here, after the checks above, so one waiting for the
            // clip's end stays set.
            if (fire) it->second = false;
        } else {
            fire = GetBool(t.parameter) == t.value;
        }
        if (fire) {
            Play(t.to);
            return;
        }
    }
}

void Animator::Apply() {
    const AnimationClip* clip = currentClip_;
    if (!clip) return;
    SceneObject& o = object();
    float t = clip->length > 0 ? std::min(time_, clip->length) : 0.0f;
    if (!clip->frames.empty()) {
        size_t n = clip->frames.size();
        // With 4 frames and length 1, t = 0.6 gives frame 2; t = 1 gives 4, which the next line
        // pulls back to 3.
        size_t i = clip->length > 0 ? size_t(t / clip->length * float(n)) : 0;
        if (i >= n) i = n - 1;
        // Most frames show the frame already up: leave the renderer untouched then (it is one
        // more object to fetch per animated sprite).
        const std::string* frame = &clip->frames[i];
        if (frame != shownFrame_) {
            FindTargets();
            if (renderer_) renderer_->sprite = *frame;
            else if (image_) image_->sprite = *frame;
            // Stays null when there was nothing to draw on, so the next Apply tries again.
            shownFrame_ = renderer_ || image_ ? frame : nullptr;
        }
    }
    if (!clip->localPosition.empty()) {
        Vec3 p = Sample(clip->localPosition, t);
        o.SetLocalPosition(clip->relative ? basePosition_ + p : p);
    }
    if (!clip->localScale.empty()) {
        Vec3 s = Sample(clip->localScale, t);
        o.SetLocalScale(clip->relative ? Vec3::Scale(baseScale_, s) : s);
    }
    // Set as authored even in a relative clip: only position and scale have a base.
    if (!clip->rotation.empty()) o.SetLocalRotation(Sample(clip->rotation, t));
    if (!clip->alpha.empty()) {
        float a = Sample(clip->alpha, t);
        FindTargets();
        if (renderer_) renderer_->color.a = a;
        if (image_) image_->color.a = a;
        if (label_) label_->color.a = a;
    }
}

// Components are never taken away and come with the object: once any is found they are known.
void Animator::FindTargets() {
    if (renderer_ || image_ || label_) return;
    SceneObject& o = object();
    renderer_ = o.GetComponent<SpriteRenderer>();
    image_ = o.GetComponent<Image>();
    label_ = o.GetComponent<TextLabel>();
}

}  // namespace platform
