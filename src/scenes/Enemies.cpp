// Scene 1, enemies part: the hero's range trigger, the floating numbers, the enemy and boss
// templates from content/enemies.toml and the tier spawner.
#include "enemies/EnemySpawner.h"
#include "enemies/Enemies.h"
#include "enemies/FCT.h"
#include "enemies/FCTPool.h"
#include "enemies/MonstersInRange.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "scenes/EnemyContent.h"
#include "scenes/GameScene.h"

namespace hexfall {

namespace {

int EnemyLayer() {
    int layer = platform::LayerMask::NameToLayer("Enemy");
    if (layer < 0) {
        layer = 8;  // first free slot after the built-in ones
        platform::LayerMask::DefineLayer(layer, "Enemy");
    }
    return layer;
}

platform::SceneObject* BuildFctTemplate(platform::Engine& engine, const EnemyContent& c) {
    // Inactive, so pooled copies do not run their show step (and its delayed hide) when made.
    return engine.CreateTemplate("FCT", [c](platform::SceneObject& root) {
        auto* text = root.AddComponent<platform::TextLabel>();
        text->fontSize = c.fctFontSize;
        text->sortingOrder = 200;  // above every sprite
        auto* fct = root.AddComponent<FCT>();
        fct->destroyTime = c.fctDestroyTime;
        fct->offSet = c.fctOffSet;
        // Added after FCT so the clip starts from the offset position.
        auto* anim = root.AddComponent<platform::Animator>();
        platform::AnimationClip clip;
        clip.name = "FloatUp";
        clip.length = c.fctDestroyTime;
        clip.loop = false;
        clip.relative = true;
        clip.localPosition = {{0, {0, 0, 0}}, {c.fctDestroyTime, {0, c.fctRise, 0}}};
        clip.alpha = {{0, 1}, {c.fctDestroyTime * 0.5f, 1}, {c.fctDestroyTime, 0}};
        anim->AddClip(clip);
    }, false);
}

platform::SceneObject* BuildEnemyTemplate(platform::Engine& engine, const EnemyContent::Template& t, bool isBoss,
                                          int layer, platform::SceneObject* fct) {
    auto* tpl = engine.CreateTemplate(t.name, [t, isBoss, layer, fct](platform::SceneObject& root) {
        root.tag = "Enemy";
        root.layer = layer;
        auto* sprite = root.AddComponent<platform::SpriteRenderer>();
        sprite->sprite = t.frames.front();
        sprite->size = t.spriteSize;
        sprite->sortingOrder = isBoss ? 11 : 10;
        auto* rb = root.AddComponent<platform::Rigidbody2D>();
        rb->bodyType = platform::BodyType::Dynamic;
        rb->mass = t.mass;
        rb->gravityScale = 0;
        rb->fixedRotation = true;
        rb->allowSleep = true;
        // Solid, so a crowd spreads around the hero instead of stacking on one point.
        auto* col = root.AddComponent<platform::CircleCollider2D>();
        col->radius = t.colliderRadius;
        col->isTrigger = false;
        col->friction = 0;
        auto* anim = root.AddComponent<platform::Animator>();
        platform::AnimationClip walk;
        walk.name = "Walk";
        walk.length = t.walkCycle;
        walk.loop = true;
        walk.frames = t.frames;
        anim->AddClip(walk);
        auto* e = root.AddComponent<Enemies>();
        e->tier = t.tier;
        e->_enemyDamage = t._enemyDamage;
        e->_enemyAttackSpeed = t._enemyAttackSpeed;
        e->_enemyMaxHealth = t._enemyMaxHealth;
        e->enemyBaseSpeed = t.enemyBaseSpeed;
        e->_enemyExp = t._enemyExp;
        e->isBoss = isBoss;
        e->FCTPre = fct;
    });
    return tpl;
}

}  // namespace

void BuildEnemies(GameSceneContext& ctx) {
    auto& engine = ctx.engine;
    EnemyContent c = EnemyContent::Load();
    int layer = EnemyLayer();

    // Range trigger: moves with the hero; its own kinematic body keeps it off the hero's.
    if (ctx.hero) {
        auto* range = engine.CreateObject("MonstersInRange", ctx.hero);
        range->SetActive(false);
        auto* rb = range->AddComponent<platform::Rigidbody2D>();
        rb->bodyType = platform::BodyType::Kinematic;
        auto* col = range->AddComponent<platform::CircleCollider2D>();
        col->isTrigger = true;
        col->radius = c.rangeRadius;
        range->AddComponent<MonstersInRange>();
        range->SetActive(true);
    } else {
        platform::Log::Error("BuildEnemies: no hero, so no range trigger");
    }

    // Floating numbers: the pool fills itself at creation, so it needs its template first.
    ctx.fctTemplate = BuildFctTemplate(engine, c);
    auto* fctObject = engine.CreateObject(FCTPool::kObjectName);
    fctObject->SetActive(false);
    auto* fctPool = fctObject->AddComponent<FCTPool>();
    fctPool->FCTTemplate = ctx.fctTemplate;
    fctObject->SetActive(true);

    auto* spawnerObject = engine.CreateObject(EnemySpawner::kObjectName);
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<EnemySpawner>();
    spawner->_spawnRate = c._spawnRate;
    spawner->_minDistance = c._minDistance;
    spawner->_maxDistance = c._maxDistance;
    spawner->_poolNumber = c._poolNumber;
    spawner->_playerRef = ctx.player;
    for (auto& t : c.enemies) spawner->enemyTemplateList.push_back(BuildEnemyTemplate(engine, t, false, layer, ctx.fctTemplate));
    for (auto& t : c.bosses) spawner->bossTemplateList.push_back(BuildEnemyTemplate(engine, t, true, layer, ctx.fctTemplate));
    ctx.startAfterHero.push_back(spawnerObject);
}

}  // namespace hexfall
