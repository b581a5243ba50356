/*
 * Shared groundwork for spell behaviours: level, damage, hits, placement, sound and return to the
 * pool. OnCreate looks up the singletons and notes the starting values, and the helpers work from
 * those and from abilityLevel. The level is read again on activation, since a pooled copy is
 * reused while its spell's level rises.
 */
#include "spells/behaviours/AbilityParent.h"
#include <cmath>
#include "enemies/Enemies.h"
#include "game/Player.h"
#include "meta/SaveManager.h"
#include "meta/SpellBook.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "spells/Ability.h"
#include "spells/AbilityManager.h"
#include "spells/AbilityPooler.h"
#include "spells/AudioManager.h"

namespace hexfall {

using platform::Random;
using platform::Vec2;

void AbilityParent::OnCreate() {
    playerRef = Player::Instance();
    playerCollider = playerRef ? playerRef->object().GetComponent<platform::Collider2D>() : nullptr;
    saveManagerRef = SaveManager::instance();
    spellBookRef = SpellBook::Instance();
    abilityPoolerRef = AbilityPooler::Instance();
    abilityManagerRef = AbilityManager::Instance();
    audioManagerRef = AudioManager::Instance();
    abilityLevel = abilityManagerRef->LevelOf(abilitySO);
    // Taken before OnFirstFrame enlarges the object, so LevelSizeStep builds on the scale without
    // abilitySize.
    abilityScale = object().localScale();
    changeableCooldown = abilitySO ? abilitySO->abilityCooldown : 0.0f;
    changeableScale = abilitySO ? abilitySO->abilitySize : 0.0f;
    enemyLayer = platform::LayerMask::GetMask("Enemy");
}

void AbilityParent::OnActivate() { abilityLevel = abilityManagerRef->LevelOf(abilitySO); }

void AbilityParent::OnFirstFrame() {
    saveManagerRef = SaveManager::instance();
    abilityLevel = abilityManagerRef->LevelOf(abilitySO);
    platform::Vec3 s = object().localScale();
    // abilitySize is a percentage added to the current scale: 50 turns a scale of 2 into 3.
    float grow = abilitySO ? abilitySO->abilitySize / 100.0f : 0.0f;
    object().SetLocalScale(s + s * grow);
}

float AbilityParent::CalculateDamage() {
    float bonus = saveManagerRef ? saveManagerRef->PlayerDamage() : 0.0f;
    // With damage 10, level 2 and a bonus of 0.5 the base is (10 + 2.6) * 1.5 = 18.9. The roll
    // then lies between about 16.6 and 21.2, and the cut to whole numbers gives 16 to 21.
    float base = (float(abilitySO->abilityDamage) + 1.3f * float(abilityLevel)) * (1.0f + bonus);
    float r = Random::Range(0.88f * base, 1.12f * base);
    return std::trunc(r);
}

Hit AbilityParent::MakeHit(float amount) const {
    Hit hit;
    hit.amount = amount;
    platform::Color c;
    // Without a record or a readable colour, the hit keeps its default number colour.
    if (abilitySO && platform::TryParseHtmlColor(abilitySO->damageColorCode, c)) hit.numberColor = c;
    hit.slows = slowsOnHit;
    return hit;
}

Vec2 AbilityParent::GetRandomLocation() {
    // Picks a spot 2 to 9 units from the hero, or from the origin without one. Distance is drawn
    // evenly, so spots lie denser near the centre.
    float d = Random::Range(2.0f, 9.0f);
    float a = Random::Range(-platform::kPi, platform::kPi);
    Vec2 hero = playerRef ? playerRef->object().position().xy() : Vec2{};
    return hero + Vec2{std::cos(a), std::sin(a)} * d;
}

// Gives a direction of length 1, not a position.
Vec2 AbilityParent::GetRandomLocationTornado() {
    float a = Random::Range(-platform::kPi, platform::kPi);
    return {std::cos(a), std::sin(a)};
}

void AbilityParent::PlaySpellSound() {
    if (audioManagerRef) audioManagerRef->PlaySound(abilitySO);
}

void AbilityParent::ReturnToPool() {
    if (abilityPoolerRef) abilityPoolerRef->Return(abilitySO, &object());
    else if (object().activeSelf()) object().SetActive(false);
}

// Starts from abilityScale each time, so repeated calls do not add up: k of 0.1 at level 3 gives
// 1.3 times that scale.
void AbilityParent::LevelSizeStep(float k) {
    object().SetLocalScale(abilityScale * (1.0f + k * float(abilityLevel)));
}

void AbilityParent::LevelCooldownStep() {
    // Level 4 takes 20 percent off, so 10 seconds become 8. The player's own reduction is not
    // included; SelfCooldown applies that one, without the level.
    changeableCooldown = abilitySO->abilityCooldown * (1.0f - 0.05f * float(abilityLevel));
}

float AbilityParent::SelfCooldown() const {
    float reduction = playerRef ? playerRef->playerCooldown : 0.0f;
    return abilitySO->abilityCooldown * (1.0f - reduction);
}

Enemies* AbilityParent::EnemyOf(platform::Collider2D& other) {
    if (!other.object().CompareTag("Enemy")) return nullptr;
    return other.object().GetComponent<Enemies>();
}

}  // namespace hexfall
