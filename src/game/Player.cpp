#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/RunStats.h"
#include "game/GameSounds.h"
#include <algorithm>
#include "game/GameOverScreen.h"
#include "game/PlayerHealth.h"
#include "meta/SaveManager.h"

namespace hexfall {
using platform::Color;

namespace {
// A hit flashes the hero red for half a second.
constexpr Color kHitTint{1, 0, 0, 1};
constexpr Color kNoTint{1, 1, 1, 1};
}  // namespace

void Player::OnCreate() {
    if (current && current != this) object().engine().Destroy(&object());
    else current = this;
    object().SetActive(true);
    saveManagerRef = SaveManager::instance();
    if (saveManagerRef) {
        playerCooldown = saveManagerRef->playerCooldown;
        ownRevive = saveManagerRef->ownRevive;
    }
    enemyLayer = platform::LayerMask::GetMask("Enemy");
}

// Only the registered hero clears the pointer, so destroying a duplicate leaves the live one
// reachable through Instance().
void Player::OnDestroyed() {
    if (current == this) current = nullptr;
}

void Player::OnFirstFrame() {
    saveManagerRef = SaveManager::instance();
    object().SetActive(true);
    SetPlayer();
    if (saveManagerRef) ownRevive = saveManagerRef->ownRevive;
}

// Each health level adds 5% of the base: 100 at level 4 gives 100 * 1.2 = 120. Without a save
// manager the level counts as 0.
float Player::EffectiveMaxHealth() const {
    int level = saveManagerRef ? saveManagerRef->healthUpgradeLevel : 0;
    return playerMaxHealth * (1 + 0.05f * float(level));
}

void Player::SetPlayer() {
    object().SetActive(true);
    rb = object().GetComponent<platform::Rigidbody2D>();
    enemyLayer = platform::LayerMask::GetMask("Enemy");
    // Fetched before health is set below, because EffectiveMaxHealth reads the upgrade level
    // through this pointer.
    saveManagerRef = SaveManager::instance();
    int cooldownLevel = saveManagerRef ? saveManagerRef->cooldownUpgradeLevel : 0;
    int speedLevel = saveManagerRef ? saveManagerRef->movingSpeedUpgradeLevel : 0;
    playerCooldown = 0.05f * float(cooldownLevel);
    playerCurrentMovSpeed = playerMovSpeed * (1 + 0.05f * float(speedLevel));
    playerHealth = EffectiveMaxHealth();
    if (playerHealthBar) playerHealthBar->SetMaxHealth(playerHealth);
    if (playerSprite) playerSprite->color = kNoTint;
}

void Player::OnFrame() {
    platform::Vec2 v = object().engine().intents().steering();
    bool released = v.x == 0 && v.y == 0;
    // Set every frame, also while frozen: the physics then stands still anyway.
    if (rb) rb->SetVelocity(released ? platform::Vec2{0, 0} : v * playerCurrentMovSpeed);
    if (playerSprite) playerSprite->flipX = v.x < 0;
}

void Player::PlayerTakeDamage(float Damage, HitSource source) {
    // Down already: the other hits of the same frame must not ask for a second revive offer.
    if (playerHealth <= 0) return;
    bool shieldOwned = false;
    if (ownedSpells && shieldTemplate)
        shieldOwned = std::find(ownedSpells->begin(), ownedSpells->end(), shieldTemplate) != ownedSpells->end();
    float amount = shieldOwned ? (1 - playerDefense) * Damage : Damage;
    RunEvents::HeroHit(source, amount, invulnerable);
    RunStats::HeroHit(source, amount);
    if (invulnerable) return;
    playerHealth -= amount;
    ColorChange();
    GameSounds::PlayThrottled("hero_hit", 0.25f);
    if (playerHealthBar) playerHealthBar->SetHealth(playerHealth);
    if (playerHealth > 0) return;

    StopRoutine(changeColorRoutine);
    if (playerSprite) playerSprite->color = kNoTint;
    bool reviveLeft = ownRevive > 0;
    // The revive offer and the game-over panel hold the game from here.
    object().SetActive(false);
    if (reviveLeft) GameOverScreen::Instance()->ShowReviveUI();
    else GameOverScreen::Instance()->ShowGameOverUI();
}

void Player::PlayerTakeHeal(float Damage) {
    float maxHealth = EffectiveMaxHealth();
    // A heal landing in the frame of the killing blow must not stand a downed hero back up:
    // the next hit would then run the death step a second time.
    if (playerHealth > 0 && playerHealth < maxHealth) {
        float before = playerHealth;
        playerHealth += Damage;
        if (playerHealth > maxHealth) playerHealth = maxHealth;
        RunEvents::HeroHeal(playerHealth - before);
    }
    if (playerHealthBar) playerHealthBar->SetHealth(playerHealth);
}

// Spends one revive and nothing more; SetPlayer is what refills health and reactivates the hero.
void Player::Revive() { ownRevive -= 1; }

void Player::ColorChange() {
    if (isActiveAndEnabled()) changeColorRoutine = StartRoutine(ChangeColorWhenTakeDamage());
}

platform::Routine Player::ChangeColorWhenTakeDamage() {
    if (playerSprite) playerSprite->color = kHitTint;
    co_await platform::WaitSeconds{0.5f};
    if (playerSprite) playerSprite->color = kNoTint;
}

}  // namespace hexfall
