#pragma once
// One floating number: offset when shown, returns itself to the pool after destroyTime.
#include "platform/core/Engine.h"

namespace hexfall {

class FCTPool;

class FCT : public platform::Behaviour {
public:
    float destroyTime = 0.5f;
    platform::Vec3 offSet{0, 0.6f, 0};
    FCTPool* _fctPoolRef = nullptr;

    void SetDeactive();
    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
