#pragma once
// The hero: run stats from the shop upgrades, movement from the joystick, damage and healing,
// the hit flash, and what happens when health runs out.
#include <vector>
#include "game/Hit.h"
#include "game/RunEvents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace hexfall {

class MovementJoystick;
class PlayerHealth;
class SaveManager;

class Player : public platform::Behaviour {
public:
    static Player* Instance() { return current; }

    // Authored.
    platform::SceneObject* UICanvasObj = nullptr;
    PlayerHealth* playerHealthBar = nullptr;
    platform::Animator* playerAnimator = nullptr;
    platform::SpriteRenderer* playerSprite = nullptr;
    bool shieldLv5 = false;
    platform::SceneObject* shieldTemplate = nullptr;
    Hit shieldReturn;  // what the level-5 shield gives back, in its colour
    float playerMovSpeed = 4.0f;
    float playerMaxHealth = 100.0f;

    // State.
    platform::Rigidbody2D* rb = nullptr;
    SaveManager* saveManagerRef = nullptr;
    // The spells the hero owns (the spell manager's list, handed in by the scene): the earth
    // shield's defence counts only while it is among them.
    const std::vector<platform::SceneObject*>* ownedSpells = nullptr;
    float playerDefense = 0;
    uint32_t enemyLayer = 0;
    platform::RoutineHandle changeColorRoutine;
    float playerCooldown = 0;
    float playerCurrentMovSpeed = 0;
    int32_t ownRevive = 1;
    float playerHealth = 0;
    // Tool runs (benchmarks, soak runs): hits take no health (the event log still sees them).
    bool invulnerable = false;

    void SetPlayer();
    void PlayerTakeDamage(float Damage, HitSource source = {});
    void PlayerTakeHeal(float Damage);
    void Revive();
    void ColorChange();
    platform::Routine ChangeColorWhenTakeDamage();
    float EffectiveMaxHealth() const;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static inline Player* current = nullptr;
};

}  // namespace hexfall
