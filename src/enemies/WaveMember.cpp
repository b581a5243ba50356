/*
 * Reports the object's deactivation to the spawner that tagged it.
 */
#include "enemies/WaveMember.h"
#include "enemies/WaveSpawner.h"

namespace hexfall {

void WaveMember::OnDeactivate() {
    if (spawner) spawner->OnMemberGone(&object());
}

}  // namespace hexfall
