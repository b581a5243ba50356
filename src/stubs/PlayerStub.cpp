// Stand-in for the hero until it lands: registers itself and takes damage; no movement.
#include "game/Player.h"

namespace hexfall {

void Player::SetPlayer() { playerHealth = playerMaxHealth; }
void Player::PlayerTakeDamage(float Damage) { playerHealth -= Damage; }
void Player::PlayerTakeHeal(float Damage) { playerHealth += Damage; }
void Player::Revive() { playerHealth = playerMaxHealth; }
void Player::ColorChange() {}
platform::Routine Player::ChangeColorWhenTakeDamage() { co_return; }
float Player::EffectiveMaxHealth() const { return playerMaxHealth; }
void Player::OnCreate() {
    _instance = this;
    playerHealth = playerMaxHealth;
}
void Player::OnFirstFrame() {}
void Player::OnFrame() {}
void Player::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace hexfall
