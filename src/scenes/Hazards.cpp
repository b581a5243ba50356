// Scene 1, hazards part: the flower pool and its templates, the spell books and, when the run
// mode asks for waves, the wave spawner with its own enemy pools and banner. Numbers come from
// content/hazards.toml; the wave enemies are built from the same content/enemies.toml as the
// timed spawner's.
#include <string>
#include <vector>
#include "enemies/Enemies.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemySpawnerTry.h"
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

namespace hexfall {

namespace {

using platform::ContentTable;
using platform::SceneObject;

float Positive(const ContentTable& t, const std::string& key) {
    float v = t.Float(key);
    if (!(v > 0)) t.Fail(key, "must be greater than 0");
    return v;
}

std::vector<std::string> Frames(const ContentTable& t, const std::string& key) {
    auto frames = t.Strings(key);
    if (frames.empty()) t.Fail(key, "needs at least one sprite");
    return frames;
}

struct FlowerSettings {
    float attackSpeed, triggerRadius, attackClipLength;
    platform::Vec2 spriteSize;
    std::vector<std::string> idleFrames, attackFrames;
};

struct ProjectileSettings {
    float speed, damage, duration, radius;
    std::string sprite;
    platform::Vec2 spriteSize;
};

SceneObject* BuildFlowerTemplate(platform::Engine& engine, const FlowerSettings& s) {
    return engine.CreateTemplate("Flower", [s](SceneObject& root) {
        root.tag = "Hazard";
        auto* sprite = root.AddComponent<platform::SpriteRenderer>();
        sprite->sprite = s.idleFrames.front();
        sprite->size = s.spriteSize;
        sprite->sortingOrder = 5;  // under the enemies
        auto* trigger = root.AddComponent<platform::CircleCollider2D>();
        trigger->isTrigger = true;
        trigger->radius = s.triggerRadius;
        auto* flower = root.AddComponent<Flower>();
        flower->_flowerAttackSpeed = s.attackSpeed;

        auto* anim = root.AddComponent<platform::Animator>();
        platform::AnimationClip idle;
        idle.name = "Idle";
        idle.length = 1.0f;
        idle.loop = true;
        idle.frames = s.idleFrames;
        anim->AddClip(idle);
        // The seed leaves as the spit frame ends; back to idle after that.
        platform::AnimationClip attack;
        attack.name = "Attack";
        attack.length = s.attackClipLength;
        attack.loop = false;
        attack.frames = s.attackFrames;
        attack.events.push_back({s.attackClipLength, "StopAnim", [flower] { flower->StopAnim(); }});
        attack.next = "Idle";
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
        p->_flowerProSpeed = s.speed;
        p->_flowerProDamage = s.damage;
        p->_flowerProDuration = s.duration;
    }, /*active*/ false);  // a copy made active would leave a lifetime call pending that cuts its first flight
}

void BuildFlowers(GameSceneContext& ctx, const ContentTable& f, const ContentTable& p) {
    FlowerSettings fs{Positive(f, "_flowerAttackSpeed"), Positive(f, "triggerRadius"), Positive(f, "attackClipLength"),
                      f.Vector2("spriteSize", {1.13f, 1.13f}), Frames(f, "idleFrames"), Frames(f, "attackFrames")};
    ProjectileSettings ps{Positive(p, "_flowerProSpeed"), p.Float("_flowerProDamage"), Positive(p, "_flowerProDuration"),
                          Positive(p, "radius"), p.String("sprite"), p.Vector2("spriteSize", {0.5f, 0.38f})};
    if (ps.damage < 0) p.Fail("_flowerProDamage", "must not be negative");

    auto& engine = ctx.engine;
    // Built inactive: the pool makes its copies at creation and needs its templates first.
    auto* poolObject = engine.CreateObject(FlowerPool::kObjectName);
    poolObject->SetActive(false);
    engine.CreateObject("Flowers", poolObject);
    engine.CreateObject("FlowerProjectiles", poolObject);
    auto* pool = poolObject->AddComponent<FlowerPool>();
    pool->_flowerTemplate = BuildFlowerTemplate(engine, fs);
    pool->_flowerProjectileTemplate = BuildProjectileTemplate(engine, ps);
    poolObject->SetActive(true);
}

void BuildSpellBooks(GameSceneContext& ctx, const ContentTable& t) {
    auto& engine = ctx.engine;
    std::vector<std::shared_ptr<SpellBookSO>> books;
    for (auto& name : t.Strings("books")) {
        auto book = SpellBookSO::LoadResource(name);
        if (!book) t.Fail("books", "no readable book \"" + name + "\" in " + SpellBookSO::kResourceFolder);
        books.push_back(book);
    }
    auto* bookObject = engine.CreateObject(SpellBook::kObjectName);
    bookObject->SetActive(false);
    auto* spellBook = bookObject->AddComponent<SpellBook>();
    spellBook->ownedSpellBook = t.String("ownedSpellBook", "");
    spellBook->spellBookSOList = books;
    bookObject->SetActive(true);

    auto* manager = engine.CreateObject(SpellBookManager::kObjectName)->AddComponent<SpellBookManager>();
    manager->allSpellBookList = books;
}

// ---- Wave mode

SceneObject* BuildBanner(GameSceneContext& ctx, const ContentTable& w) {
    auto& engine = ctx.engine;
    SceneObject* canvas = ctx.controlCanvas;
    if (!canvas) {
        canvas = engine.CreateObject("WaveCanvas");
        canvas->AddComponent<platform::Canvas>()->sortOrder = 5;
    }
    auto* banner = engine.CreateObject("WaveInfo", canvas);
    auto* rect = banner->AddComponent<platform::UIRect>();
    rect->anchor = {0.5f, 1.0f};
    rect->offset = w.Vector2("bannerOffset", {0, -360});
    rect->size = w.Vector2("bannerSize", {768, 192});
    auto* image = banner->AddComponent<platform::Image>();
    image->sprite = w.String("banner");
    image->preserveAspect = true;
    auto* textObject = engine.CreateObject("WaveText", banner);
    auto* textRect = textObject->AddComponent<platform::UIRect>();
    textRect->stretch = true;
    auto* text = textObject->AddComponent<platform::TextLabel>();
    text->fontSize = Positive(w, "fontSize");
    text->wrap = true;  // the texts come in two lines
    textRect->marginLeft = textRect->marginRight = 120;  // inside the ribbon, clear of its tails
    textRect->marginTop = 30;
    textRect->marginBottom = 50;
    banner->SetActive(false);
    return banner;
}

void BuildWaveSpawner(GameSceneContext& ctx, const ContentTable& w) {
    auto& engine = ctx.engine;
    // The same records, checks and builder as the tier spawner's templates.
    EnemyContent enemies = EnemyContent::TemplatesFrom(platform::ContentFile::Load("enemies.toml"));

    float minDistance = Positive(w, "_minDistance");
    float maxDistance = Positive(w, "_maxDistance");
    if (maxDistance < minDistance) w.Fail("_maxDistance", "must not be below _minDistance");
    int poolNumber = w.Int("_poolNumber");
    if (poolNumber < 1) w.Fail("_poolNumber", "must be at least 1");
    int multiplier = w.Int("_waveMultiplier");
    if (multiplier < 0) w.Fail("_waveMultiplier", "must not be negative");

    // The timed spawner stays: dead wave enemies go to its pools and bosses leave its list.
    EnemySpawner::Instance()->scheduleSpawns = false;

    auto* object = engine.CreateObject(EnemySpawnerTry::kObjectName);
    object->SetActive(false);
    auto* spawner = object->AddComponent<EnemySpawnerTry>();
    spawner->_spawnRate = Positive(w, "_spawnRate");
    spawner->_minDistance = minDistance;
    spawner->_maxDistance = maxDistance;
    spawner->_poolNumber = poolNumber;
    spawner->_waveMultiplier = multiplier;
    spawner->_playerRef = ctx.player;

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
    spawner->_waveInfo = banner;
    spawner->_waveText = banner->GetChild(0)->GetComponent<platform::TextLabel>();
    object->SetActive(true);
}

}  // namespace

void BuildHazards(GameSceneContext& ctx) {
    auto file = platform::ContentFile::Load("hazards.toml");
    auto root = file.root();
    BuildFlowers(ctx, root.Table("flower"), root.Table("projectile"));
    BuildSpellBooks(ctx, root.Table("spellBook"));
    if (CurrentRunMode() == RunMode::Waves) BuildWaveSpawner(ctx, root.Table("waves"));
}

}  // namespace hexfall
