// Stand-in until the game manager lands: keeps the requested reward, shows no advertisement.
#include "game/GameManager.h"
#include "game/Player.h"
#include "platform/core/SceneObject.h"

namespace hexfall {

void GameManager::ShowAd(RewardType rewardType) { _rewardType = rewardType; }
void GameManager::ReviveAD() { _rewardType = RewardType::Revive; }
void GameManager::GiveAdReward() {}
void GameManager::NoAdsToShow() {}
void GameManager::RevivePlayer() {}
void GameManager::OnCreate() {
    if (!_instance) _instance = this;
}
void GameManager::OnFirstFrame() {
    if (playerRef) playerRef->SetActive(true);
    if (Player::Instance()) Player::Instance()->SetPlayer();
}
void GameManager::OnFrame() {}
void GameManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace hexfall
