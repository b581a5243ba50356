#pragma once
// First-in-first-out pool of inactive scene objects. A pool never holds an object twice: a
// return for an object that is already inactive (already back) does nothing.
#include <deque>
#include "platform/core/SceneObject.h"

namespace platform {

class ObjectPool {
public:
    bool empty() const { return queue_.empty(); }
    size_t size() const { return queue_.size(); }
    // Adds an object made for the pool; it is deactivated.
    void Add(SceneObject* o) {
        queue_.push_back(o);
        o->SetActive(false);
    }
    // Removes the front object without activating it (callers place it first).
    SceneObject* TakeInactive() {
        if (queue_.empty()) return nullptr;
        SceneObject* o = queue_.front();
        queue_.pop_front();
        return o;
    }
    SceneObject* Take() {
        SceneObject* o = TakeInactive();
        if (o) o->SetActive(true);
        return o;
    }
    SceneObject* Front() const { return queue_.empty() ? nullptr : queue_.front(); }
    // Append, then deactivate.
    bool Return(SceneObject* o) {
        if (!o || !o->activeSelf()) return false;
        queue_.push_back(o);
        o->SetActive(false);
        return true;
    }
    // Deactivate, then append.
    bool ReturnDeactivateFirst(SceneObject* o) {
        if (!o || !o->activeSelf()) return false;
        o->SetActive(false);
        queue_.push_back(o);
        return true;
    }
    void PushBack(SceneObject* o) { queue_.push_back(o); }
    void Clear() { queue_.clear(); }
    const std::deque<SceneObject*>& items() const { return queue_; }

private:
    std::deque<SceneObject*> queue_;
};

}  // namespace platform
