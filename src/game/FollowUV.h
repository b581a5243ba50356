#pragma once
// Scrolls the ground's texture with the ground's own position, so a ground that rides with the
// camera shows its pattern passing at 1 / parralax of the hero's pace.
#include "platform/core/Behaviour.h"

namespace hexfall {

class FollowUV : public platform::Behaviour {
public:
    FollowUV() { SetSteps(kFrame); }
    float parralax = 2.0f;

    void OnFrame() override;
};

}  // namespace hexfall
