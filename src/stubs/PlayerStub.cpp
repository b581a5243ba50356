// Stand-in for the hero until it lands: registration, the upgraded health and the revive count.
#include "game/Player.h"
#include "meta/SaveManager.h"

namespace hexfall {
void Player::OnCreate() {
    if (_instance && _instance != this) object().engine().Destroy(&object());
    else _instance = this;
    _saveManagerRef = SaveManager::instance();
    if (_saveManagerRef) ownRevive = _saveManagerRef->ownRevive;
}
void Player::OnFirstFrame() {
    SetPlayer();
    platform::Time::SetTimeScale(1);
}
void Player::OnFrame() {}
void Player::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}
float Player::EffectiveMaxHealth() const {
    int level = _saveManagerRef ? _saveManagerRef->healthUpgradeLevel : 0;
    return playerMaxHealth * (1 + 0.05f * float(level));
}
void Player::SetPlayer() {
    object().SetActive(true);
    _saveManagerRef = SaveManager::instance();
    playerHealth = EffectiveMaxHealth();
    if (playerSprite) playerSprite->color = platform::Color::White();
}
void Player::Revive() { ownRevive -= 1; }
}  // namespace hexfall
