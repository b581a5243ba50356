#pragma once
#include "platform/core/Engine.h"

namespace hexfall {

class Player;

// One bolt segment: from the hero (segment 0) or the enemy struck before, to its target.
// The art spans 6 world units at scale 1.
class ChainLightningChild : public platform::Behaviour {
public:
    int32_t bounceNumber = 0;
    platform::SceneObject* transformTarget = nullptr;
    platform::SceneObject* target = nullptr;
    Player* playerRef = nullptr;

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDeactivate() override;
    void Follow();
};

}  // namespace hexfall
