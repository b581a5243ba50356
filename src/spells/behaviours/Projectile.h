#pragma once
// Bolts the hero shoots: start on the hero, turn to the best target in range (or a random
// spot), fly straight, end on a hit or after two seconds.
#include "platform/render/SpriteRenderer.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

class Projectile : public SpellBehaviour {
public:
    bool isCollided = false;
    platform::SceneObject* target = nullptr;
    platform::Vec2 dirShow;
    platform::SpriteRenderer* projectileSprite = nullptr;

    void OnCreate() override;
    void OnActivate() override;
    void OnPhysicsStep() override;
    void OnDeactivate() override;
    // Return to the spell pool and drop the copy mark.
    void SetDeactive();
};

}  // namespace hexfall
