/*
 * Each frame copies the player's x and y and sets z to cameraViewRange.
 */
#include "game/CameraMovement.h"

namespace hexfall {

void CameraMovement::OnAfterFrame() {
    if (!Player || Player->destroyed()) return;
    platform::Vec3 p = Player->position();
    object().SetPosition({p.x, p.y, cameraViewRange});
}

}  // namespace hexfall
