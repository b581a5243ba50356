#pragma once
#include "platform/core/Engine.h"

namespace hexfall {

class Meteor;

// The falling rock: its fall animation calls SpawnPuddle when it lands.
class MeteorChild : public platform::Behaviour {
public:
    Meteor* meteorScript = nullptr;
    void OnActivate() override;
    void SpawnPuddle();
};

}  // namespace hexfall
