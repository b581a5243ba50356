#pragma once
// Scene singletons: `Instance()` returns the registered instance, else the first one found in
// the scene, else a new empty scene object with the class's fixed name carrying a new one.
#include "platform/core/Engine.h"

namespace platform {

template <class T>
class SceneSingleton : public Behaviour {
public:
    static T* Instance() {
        if (instance && !instance->object().destroyed()) return instance;
        instance = Engine::Current().FindObjectOfType<T>(true);
        if (!instance) {
            SceneObject* o = Engine::Current().CreateObject(T::kObjectName);
            instance = o->AddComponent<T>();
        }
        return instance;
    }
    static T* Registered() { return instance; }
    static inline T* instance = nullptr;

protected:
    ~SceneSingleton() override {
        // The T part is gone here, so no cast of `this` to T: compare addresses (this base
        // comes first in T).
        if (static_cast<const void*>(instance) == static_cast<const void*>(this)) instance = nullptr;
    }
    void OnDestroyed() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

}  // namespace platform
