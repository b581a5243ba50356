#include "scenes/EnemyTemplate.h"
#include "enemies/Enemy.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hexfall {

int EnemyLayer() {
    // A negative result means the name is not defined yet. The first call then claims slot 8, and
    // later calls find the name and skip the definition.
    int layer = platform::LayerMask::NameToLayer("Enemy");
    if (layer < 0) {
        layer = 8;  // first free slot after the built-in ones
        platform::LayerMask::DefineLayer(layer, "Enemy");
    }
    return layer;
}

platform::SceneObject* BuildEnemyTemplate(platform::Engine& engine, const EnemyContent::Template& t, bool isBoss,
                                          int layer, platform::SceneObject* fct, const std::string& name) {
    auto* tpl = engine.CreateTemplate(name.empty() ? t.name : name, [t, isBoss, layer, fct](platform::SceneObject& root) {
        root.tag = "Enemy";
        root.layer = layer;
        auto* sprite = root.AddComponent<platform::SpriteRenderer>();
        sprite->sprite = t.frames.front();
        sprite->size = t.spriteSize;
        sprite->sortingOrder = isBoss ? 11 : 10;
        auto* rb = root.AddComponent<platform::Rigidbody2D>();
        rb->bodyType = platform::BodyType::Crowd;  // thousands of them: the crowd store, not Box2D
        rb->mass = t.mass;
        rb->linearDamping = t.linearDamping;
        rb->gravityScale = 0;
        rb->fixedRotation = true;
        rb->allowSleep = true;
        // Solid, so a crowd spreads around the hero instead of stacking on one point.
        auto* col = root.AddComponent<platform::CircleCollider2D>();
        col->radius = t.colliderRadius;
        col->isTrigger = false;
        col->friction = 0;
        auto* e = root.AddComponent<Enemy>();
        e->tier = t.tier;
        e->enemyDamage = t.enemyDamage;
        e->enemyAttackSpeed = t.enemyAttackSpeed;
        e->enemyMaxHealth = t.enemyMaxHealth;
        e->enemyBaseSpeed = t.enemyBaseSpeed;
        e->enemyExp = t.enemyExp;
        e->perTier = t.perTier;
        e->damagePerSecond = t.damagePerSecond;
        e->speedPerSecond = t.speedPerSecond;
        e->isBoss = isBoss;
        e->bossIndex = t.bossIndex;
        e->title = t.title;
        e->numberTemplate = fct;
        // Walked by the enemy system from one clock per clip, not by an animator each.
        e->walkFrames = t.frames;
        e->walkCycle = t.walkCycle;
    });
    return tpl;
}

}  // namespace hexfall
