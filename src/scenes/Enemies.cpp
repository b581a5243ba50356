// Scene 1, enemies part: the hero's range trigger, the floating numbers, the enemy and boss
// templates from content/enemies.toml (with content/horde.toml's over them in a horde run) and
// the tier spawner.
#include "enemies/TimedSpawner.h"
#include "enemies/Enemy.h"
#include "enemies/FloatingNumber.h"
#include "enemies/FloatingNumberPool.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "game/RunMode.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "scenes/EnemyContent.h"
#include "scenes/EnemyTemplate.h"
#include "scenes/HordeContent.h"
#include "scenes/GameScene.h"

namespace hexfall {

namespace {

platform::SceneObject* BuildFctTemplate(platform::Engine& engine, const EnemyContent& c) {
    // Inactive, so pooled copies do not run their show step (and its delayed hide) when made.
    return engine.CreateTemplate("FCT", [c](platform::SceneObject& root) {
        auto* text = root.AddComponent<platform::TextLabel>();
        text->fontSize = c.fctFontSize;
        text->sortingOrder = 200;  // above every sprite
        auto* fct = root.AddComponent<FloatingNumber>();
        fct->destroyTime = c.fctDestroyTime;
        fct->offSet = c.fctOffSet;
        // Added after FloatingNumber so the clip starts from the offset position.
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

}  // namespace

void BuildEnemies(GameSceneContext& ctx) {
    auto& engine = ctx.engine;
    EnemyContent c = EnemyContent::Load();
    if (CurrentRunMode() == RunMode::Horde) HordeContent::Load(c).ApplyTo(c);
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
        range->AddComponent<EnemiesInRange>();
        range->SetActive(true);
    } else {
        platform::Log::Error("BuildEnemies: no hero, so no range trigger");
    }

    // Floating numbers: the pool fills itself at creation, so it needs its template first.
    ctx.fctTemplate = BuildFctTemplate(engine, c);
    auto* fctObject = engine.CreateObject(FloatingNumberPool::kObjectName);
    fctObject->SetActive(false);
    auto* idleLabels = fctObject->AddComponent<FloatingNumberPool>();
    idleLabels->labelTemplate = ctx.fctTemplate;
    fctObject->SetActive(true);

    auto* spawnerObject = engine.CreateObject(TimedSpawner::kObjectName);
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<TimedSpawner>();
    spawner->spawnRate = c.spawnRate;
    spawner->minDistance = c.minDistance;
    spawner->maxDistance = c.maxDistance;
    spawner->poolNumber = c.poolNumber;
    spawner->recallDistance = c.recallDistance;
    spawner->playerRef = ctx.player;
    for (auto& t : c.enemies) spawner->enemyTemplateList.push_back(BuildEnemyTemplate(engine, t, false, layer, ctx.fctTemplate));
    for (auto& t : c.bosses) spawner->bossTemplateList.push_back(BuildEnemyTemplate(engine, t, true, layer, ctx.fctTemplate));
    ctx.startAfterHero.push_back(spawnerObject);
    for (size_t k = 0; k < spawner->enemyTemplateList.size(); ++k) ctx.poolFills.push_back([spawner, k] { spawner->FillTier(k); });
}

}  // namespace hexfall
