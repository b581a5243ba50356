#pragma once
// One floating number: offset when shown, returns itself to the pool after destroyTime.
#include "platform/core/Engine.h"

namespace hexfall {

class FloatingNumberPool;

class FloatingNumber : public platform::Behaviour {
public:
    float destroyTime = 0.5f;
    platform::Vec3 offSet{0, 0.6f, 0};
    FloatingNumberPool* pool = nullptr;
    // The enemy whose hits this label sums while it is fresh, the sum, and when it was shown.
    platform::SceneObject* enemy = nullptr;
    float total = 0;
    float shownAt = 0;

    void SetDeactive();
    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
