// Stand-in for the hero until its branch lands: registers itself and loses health.
#include "game/Player.h"

namespace hexfall {

void Player::OnCreate() {
    if (!_instance) _instance = this;
    playerHealth = playerMaxHealth;
}
void Player::OnFirstFrame() {}
void Player::OnFrame() {}
void Player::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}
void Player::PlayerTakeDamage(float Damage) { playerHealth -= Damage; }

}  // namespace hexfall
