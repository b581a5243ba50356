/*
 * Turns position into a texture offset measured in the object's own scaled size: x 10, scale 5 and
 * parralax 2 give 1.
 */
#include "game/FollowUV.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TiledRenderer.h"

namespace hexfall {

void FollowUV::OnFrame() {
    auto* tiles = object().GetComponent<platform::TiledRenderer>();
    if (!tiles) return;
    platform::Vec3 pos = object().position();
    platform::Vec3 scale = object().localScale();
    tiles->textureOffset = {pos.x / scale.x / parralax, pos.y / scale.y / parralax};
}

}  // namespace hexfall
