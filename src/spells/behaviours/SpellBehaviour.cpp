/*
 * Gives spells their shared state and arithmetic. Creation caches the managers, the authored scale
 * and the record's starting values; each activation re-reads the level, since it may have changed
 * while the object was pooled. Damage goes in two steps: a roll from record, level and hero bonus,
 * then a hit that carries the amount with the record's colour and name.
 */
#include "spells/behaviours/SpellBehaviour.h"
#include <cmath>
#include "enemies/Enemy.h"
#include "game/Player.h"
#include "meta/SaveManager.h"
#include "meta/SpellBook.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "spells/SpellPool.h"
#include "spells/SpellSoundPool.h"
#include "platform/core/SimMath.h"

namespace hexfall {

using platform::Random;
using platform::SimMath;
using platform::Vec2;

void SpellBehaviour::OnCreate() {
    playerRef = Player::Instance();
    playerCollider = playerRef ? playerRef->object().GetComponent<platform::Collider2D>() : nullptr;
    saveManagerRef = SaveManager::instance();
    spellBookRef = SpellBook::Instance();
    abilityPoolerRef = SpellPool::Instance();
    abilityManagerRef = SpellManager::Instance();
    audioManagerRef = SpellSoundPool::Instance();
    abilityLevel = abilityManagerRef->LevelOf(spell);
    // Taken before the first-frame growth, so level steps that start from it do not include that
    // growth.
    abilityScale = object().localScale();
    changeableCooldown = spell ? spell->abilityCooldown : 0.0f;
    changeableScale = spell ? spell->abilitySize : 0.0f;
    enemyLayer = platform::LayerMask::GetMask("Enemy");
}

void SpellBehaviour::OnActivate() { abilityLevel = abilityManagerRef->LevelOf(spell); }

void SpellBehaviour::OnFirstFrame() {
    saveManagerRef = SaveManager::instance();
    abilityLevel = abilityManagerRef->LevelOf(spell);
    platform::Vec3 s = object().localScale();
    // The record's size is a percentage added to the current scale: 20 gives 1.2 times.
    float grow = spell ? spell->abilitySize / 100.0f : 0.0f;
    object().SetLocalScale(s + s * grow);
}

float SpellBehaviour::CalculateDamage() {
    float bonus = saveManagerRef ? saveManagerRef->PlayerDamage() : 0.0f;
    const SpellRules& rules = Rules();
    // The level adds a flat amount before the bonus multiplies: damage 20, 5 per level, level 2
    // and bonus 0.1 give 33. Roll factors of 0.9 and 1.1 would then yield whole numbers from 29 to
    // 36.
    float base = (float(spell->abilityDamage) + rules.damagePerLevel * float(abilityLevel)) * (1.0f + bonus);
    float r = Random::Range(rules.damageRollLow * base, rules.damageRollHigh * base);
    return std::trunc(r);
}

Hit SpellBehaviour::MakeHit(float amount) const {
    Hit hit;
    hit.amount = amount;
    platform::Color c;
    // A colour code that fails to parse leaves the hit's default colour.
    if (spell && platform::TryParseHtmlColor(spell->damageColorCode, c)) hit.numberColor = c;
    hit.slows = slowsOnHit;
    hit.spell = spell;
    // Points into the record's own string, so it holds only as long as that string is unchanged.
    hit.spellName = spell ? spell->abilityName.c_str() : nullptr;
    return hit;
}

Vec2 SpellBehaviour::GetRandomLocation() {
    // Distance is drawn evenly, so spots lie denser near the hero; without a hero they surround
    // the origin.
    float d = Random::Range(2.0f, 9.0f);
    float a = Random::Range(-platform::kPi, platform::kPi);
    Vec2 hero = playerRef ? playerRef->object().position().xy() : Vec2{};
    return hero + Vec2{SimMath::Cos(a), SimMath::Sin(a)} * d;
}

Vec2 SpellBehaviour::GetRandomLocationTornado() {
    float a = Random::Range(-platform::kPi, platform::kPi);
    // A unit direction, not a place: the hero's position is not added.
    return {SimMath::Cos(a), SimMath::Sin(a)};
}

void SpellBehaviour::PlaySpellSound() {
    if (audioManagerRef) audioManagerRef->PlaySound(spell);
}

void SpellBehaviour::ReturnToPool() {
    if (abilityPoolerRef) abilityPoolerRef->Return(spell, &object());
    else if (object().activeSelf()) object().SetActive(false);
}

void SpellBehaviour::LevelSizeStep(float k) {
    // Starts from the stored scale, so repeated calls do not compound: k 0.1 at level 3 gives 1.3
    // times.
    object().SetLocalScale(abilityScale * (1.0f + k * float(abilityLevel)));
}

void SpellBehaviour::LevelCooldownStep() {
    changeableCooldown = spell->abilityCooldown * (1.0f - Rules().cooldownStep * float(abilityLevel));
}

float SpellBehaviour::SelfCooldown() const {
    float reduction = playerRef ? playerRef->playerCooldown : 0.0f;
    return spell->abilityCooldown * (1.0f - reduction);
}

const SpellRules& SpellBehaviour::Rules() const {
    static const SpellRules kShipped;
    return abilityManagerRef ? abilityManagerRef->rules : kShipped;
}

Enemy* SpellBehaviour::EnemyOf(platform::Collider2D& other) {
    if (!other.object().CompareTag("Enemy")) return nullptr;
    return Enemy::Of(other.object());
}

}  // namespace hexfall
