// Stand-in for the game manager until it lands: registration and the revive request that the
// revive offer's advertisement button makes (no ad service behind it yet).
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"

namespace hexfall {
void GameManager::OnCreate() {
    if (!_instance) _instance = this;
    else if (_instance != this) object().engine().Destroy(&object());
}
void GameManager::OnFirstFrame() {}
void GameManager::OnFrame() {}
void GameManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}
void GameManager::ReviveAD() { _rewardType = RewardType::Revive; }
}  // namespace hexfall
