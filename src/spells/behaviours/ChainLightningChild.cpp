/*
 * Stretches a bolt segment between two points that may move, laying it out again on every physics
 * step so both ends stay attached. Deactivation clears the link, and Follow does nothing without a
 * target.
 */
#include "spells/behaviours/ChainLightningChild.h"
#include "game/Player.h"

namespace hexfall {

void ChainLightningChild::OnCreate() { playerRef = Player::Instance(); }

void ChainLightningChild::OnPhysicsStep() { Follow(); }

void ChainLightningChild::Follow() {
    if (!target) return;
    platform::Vec3 start;
    if (bounceNumber == 0) start = playerRef ? playerRef->object().position() : object().position();
    else if (transformTarget) start = transformTarget->position();
    else return;
    object().SetPosition(start);
    platform::Vec2 to = target->position().xy();
    object().LookAt(to);
    float d = (to - object().position().xy()).Length();
    // Only the length is scaled: a gap of 9 units gives x = 1.5.
    object().SetLocalScale({d / 6.0f, 1, 1});
}

void ChainLightningChild::OnDeactivate() {
    bounceNumber = 0;
    transformTarget = nullptr;
    target = nullptr;
    object().SetLocalScale({0.1f, 0.1f, 0.1f});
}

}  // namespace hexfall
