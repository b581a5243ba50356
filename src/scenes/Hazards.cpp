// Scene 1, hazards part: the flower pool and its templates, the spell books and, when the run
// mode asks for waves, the wave spawner with its own enemy pools and banner. Numbers come from
// content/hazards.toml; the wave enemies are built from the same content/enemies.toml as the
// timed spawner's.
#include <string>
#include <vector>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
#include "enemies/Flower.h"
#include "enemies/FlowerPool.h"
#include "enemies/FlowerProjectile.h"
#include "game/RunMode.h"
#include "meta/SpellBook.h"
#include "meta/SpellBookManager.h"
#include "platform/core/Content.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "scenes/EnemyContent.h"
#include "scenes/EnemyTemplate.h"
#include "scenes/GameScene.h"
#include "scenes/HazardsContent.h"

namespace hexfall {

namespace {

using platform::SceneObject;
using FlowerSettings = HazardsContent::Flower;
using ProjectileSettings = HazardsContent::Projectile;

SceneObject* BuildFlowerTemplate(platform::Engine& engine, const FlowerSettings& s) {
    return engine.CreateTemplate("Flower", [s, &engine](SceneObject& root) {
        root.tag = "Hazard";
        auto* sprite = root.AddComponent<platform::SpriteRenderer>();
        sprite->sprite = s.idleFrames.front();
        sprite->size = s.spriteSize;
        sprite->sortingOrder = 5;  // under the enemies
        auto* trigger = root.AddComponent<platform::CircleCollider2D>();
        trigger->isTrigger = true;
        trigger->radius = s.triggerRadius;
        auto* flower = root.AddComponent<Flower>();
        flower->flowerAttackSpeed = s.attackSpeed;
        // A warning ring over the crowd while it winds up (the flower itself sits under it).
        auto* windUp = engine.CreateObject("WindUp", &root);
        auto* ring = windUp->AddComponent<platform::SpriteRenderer>();
        ring->sprite = "sprites/fx/flower_windup.svg";
        ring->size = {s.spriteSize.x * 1.6f, s.spriteSize.y * 1.6f};
        ring->sortingOrder = 12;
        windUp->SetActive(false);
        flower->windUp = windUp;

        auto* anim = root.AddComponent<platform::Animator>();
        platform::AnimationClip idle;
        idle.name = "Idle";
        idle.length = 1.0f;
        idle.loop = true;
        idle.frames = s.idleFrames;
        idle.localScale = {{0, {1, 1, 1}}, {1.0f, {1, 1, 1}}};
        anim->AddClip(idle);
        // The seed leaves as the spit frame ends; back to idle after that.
        platform::AnimationClip attack;
        attack.name = "Attack";
        attack.length = s.attackClipLength;
        attack.loop = false;
        attack.frames = s.attackFrames;
        attack.events.push_back({s.attackClipLength, "StopAnim", [flower] { flower->StopAnim(); }});
        attack.next = "Idle";
        // The wind-up: the flower swells until it spits; idle sets it back to its size.
        attack.localScale = {{0, {1, 1, 1}}, {s.attackClipLength * 0.8f, {1.3f, 1.3f, 1}}, {s.attackClipLength, {1, 1, 1}}};
        anim->AddClip(attack);
        anim->defaultClip = "Idle";
        anim->AddTransition({"Idle", "Attack", Flower::kAttackFlag, true, false, false});
    });
}

SceneObject* BuildProjectileTemplate(platform::Engine& engine, const ProjectileSettings& s) {
    return engine.CreateTemplate("FlowerProjectile", [s](SceneObject& root) {
        root.tag = "Hazard";
        auto* sprite = root.AddComponent<platform::SpriteRenderer>();
        sprite->sprite = s.sprite;
        sprite->size = s.spriteSize;
        sprite->sortingOrder = 12;  // over the crowd, so the hero sees it coming
        auto* trigger = root.AddComponent<platform::CircleCollider2D>();
        trigger->isTrigger = true;
        trigger->radius = s.radius;
        auto* p = root.AddComponent<FlowerProjectile>();
        p->flowerProSpeed = s.speed;
        p->flowerProDamage = s.damage;
        p->flowerProDuration = s.duration;
    }, /*active*/ false);  // a copy made active would leave a lifetime call pending that cuts its first flight
}

void BuildFlowers(GameSceneContext& ctx, const FlowerSettings& fs, const ProjectileSettings& ps) {
    auto& engine = ctx.engine;
    // Built inactive: the pool makes its copies at creation and needs its templates first.
    auto* poolObject = engine.CreateObject(FlowerPool::kObjectName);
    poolObject->SetActive(false);
    engine.CreateObject("Flowers", poolObject);
    engine.CreateObject("FlowerProjectiles", poolObject);
    auto* pool = poolObject->AddComponent<FlowerPool>();
    pool->flowerTemplate = BuildFlowerTemplate(engine, fs);
    pool->flowerProjectileTemplate = BuildProjectileTemplate(engine, ps);
    poolObject->SetActive(true);
}

void BuildSpellBooks(GameSceneContext& ctx, const HazardsContent::Books& b) {
    auto& engine = ctx.engine;
    std::vector<std::shared_ptr<SpellBookRecord>> books;
    for (auto& name : b.names) books.push_back(SpellBookRecord::Load(name));
    auto* bookObject = engine.CreateObject(SpellBook::kObjectName);
    bookObject->SetActive(false);
    auto* spellBook = bookObject->AddComponent<SpellBook>();
    spellBook->ownedSpellBook = b.owned;
    spellBook->spellBookSOList = books;
    bookObject->SetActive(true);

    auto* manager = engine.CreateObject(SpellBookManager::kObjectName)->AddComponent<SpellBookManager>();
    manager->allSpellBookList = books;
}

// ---- Wave mode

SceneObject* BuildBanner(GameSceneContext& ctx, const HazardsContent::Waves& w) {
    auto& engine = ctx.engine;
    SceneObject* canvas = ctx.controlCanvas;
    if (!canvas) {
        canvas = engine.CreateObject("WaveCanvas");
        canvas->AddComponent<platform::Canvas>()->sortOrder = 5;
    }
    auto* banner = engine.CreateObject("WaveInfo", canvas);
    auto* rect = banner->AddComponent<platform::UIRect>();
    rect->anchor = {0.5f, 1.0f};
    rect->offset = w.bannerOffset;
    rect->size = w.bannerSize;
    rect->respectSafeArea = true;  // below the HUD rows, which move down under a notch
    auto* image = banner->AddComponent<platform::Image>();
    image->sprite = w.banner;
    image->preserveAspect = true;
    auto* textObject = engine.CreateObject("WaveText", banner);
    auto* textRect = textObject->AddComponent<platform::UIRect>();
    textRect->stretch = true;
    auto* text = textObject->AddComponent<platform::TextLabel>();
    text->fontSize = w.fontSize;
    text->wrap = true;  // the texts come in two lines
    textRect->marginLeft = textRect->marginRight = 120;  // inside the ribbon, clear of its tails
    textRect->marginTop = 30;
    textRect->marginBottom = 50;
    banner->SetActive(false);
    return banner;
}

void BuildWaveSpawner(GameSceneContext& ctx, const HazardsContent::Waves& w) {
    auto& engine = ctx.engine;
    // The same records, checks and builder as the tier spawner's templates.
    EnemyContent enemies = EnemyContent::TemplatesFrom(platform::ContentFile::Load("enemies.toml"));

    // The timed spawner stays: dead wave enemies go to its pools and bosses leave its list.
    TimedSpawner::Instance()->scheduleSpawns = false;

    auto* object = engine.CreateObject(WaveSpawner::kObjectName);
    object->SetActive(false);
    auto* spawner = object->AddComponent<WaveSpawner>();
    spawner->spawnRate = w.spawnRate;
    spawner->minDistance = w.minDistance;
    spawner->maxDistance = w.maxDistance;
    spawner->poolNumber = w.poolNumber;
    spawner->waveMultiplier = w.multiplier;
    spawner->playerRef = ctx.player;

    int layer = EnemyLayer();
    for (const auto& t : enemies.enemies)
        spawner->enemyTemplateList.push_back(BuildEnemyTemplate(engine, t, false, layer, ctx.fctTemplate, "Wave" + t.name));
    // One parked boss per template for the boss waves: made under the inactive spawner and
    // switched off, so its creation waits for the wave that brings it in.
    auto* waveBosses = engine.CreateObject("WaveBosses", object);
    for (const auto& t : enemies.bosses) {
        auto* tpl = BuildEnemyTemplate(engine, t, true, layer, ctx.fctTemplate, "Wave" + t.name);
        spawner->bossTemplateList.push_back(tpl);
        auto* boss = engine.Instantiate(tpl, waveBosses);
        if (boss) boss->SetActive(false);
        spawner->waveBossList.push_back(boss);
    }

    auto* banner = BuildBanner(ctx, w);
    spawner->waveInfo = banner;
    spawner->waveText = banner->GetChild(0)->GetComponent<platform::TextLabel>();
    object->SetActive(true);
    // Ahead of the tier spawner's slices: on now, this spawner took its first frame before the
    // hero and the parts that come on after it, so its pool was made first.
    std::vector<std::function<void()>> fills;
    for (size_t k = 0; k < spawner->enemyTemplateList.size(); ++k) fills.push_back([spawner, k] { spawner->FillTier(k); });
    ctx.poolFills.insert(ctx.poolFills.begin(), fills.begin(), fills.end());
}

}  // namespace

void BuildHazards(GameSceneContext& ctx) {
    HazardsContent c = HazardsContent::Load();
    BuildFlowers(ctx, c.flower, c.projectile);
    BuildSpellBooks(ctx, c.books);
    if (CurrentRunMode() == RunMode::Waves) BuildWaveSpawner(ctx, c.waves);
}

}  // namespace hexfall
