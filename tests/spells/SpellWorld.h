#pragma once
// A small spell world: the enemy test world (engine, physics, hero, tier pools, floating
// numbers) plus the hero's range trigger, an aura anchor, the spell pools, the sound pools and
// the spell manager. Templates are made per test from hand-written records.
#include <functional>
#include <memory>
#include <string>
#include "enemies/EnemyWorld.h"
#include "platform/core/Log.h"
#include "spells/SpellManager.h"
#include "spells/SpellPool.h"
#include "spells/SpellSoundPool.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall::test {

class SpellWorld : public EnemyWorld {
protected:
    platform::SceneObject* anchor = nullptr;
    platform::SceneObject* rangeObj = nullptr;
    SpellPool* pooler = nullptr;
    SpellManager* manager = nullptr;
    std::vector<std::unique_ptr<SpellRecord>> records;

    void SetUp() override {
        EnemyWorld::SetUp();
        // The hero's first frame reached for the spell manager and so made a bare one (and a
        // bare pooler); this world brings its own.
        for (auto* m : engine.FindObjectsOfType<SpellManager>(true)) engine.Destroy(&m->object());
        for (auto* p : engine.FindObjectsOfType<SpellPool>(true)) engine.Destroy(&p->object());
        engine.Step(kStep);
        SpellManager::instance = nullptr;
        SpellPool::instance = nullptr;
        platform::Log::Clear();
        rangeObj = engine.CreateObject("Range", hero);
        rangeObj->AddComponent<platform::CircleCollider2D>()->isTrigger = true;
        rangeObj->GetComponent<platform::CircleCollider2D>()->radius = 15;
        rangeObj->AddComponent<EnemiesInRange>();
        anchor = engine.CreateObject("AuraAnchor", hero);
        pooler = engine.CreateObject("AbilityPooler")->AddComponent<SpellPool>();
        auto* mo = engine.CreateObject("AbilityManager");
        mo->SetActive(false);
        manager = mo->AddComponent<SpellManager>();
        manager->playerAura = anchor;
        SpellManager::instance = manager;
        SpellPool::instance = pooler;
        pooler->abilityManagerRef = manager;
    }

    // A record with sensible defaults; `edit` changes what a test needs.
    SpellRecord* Record(const std::string& asset, const std::function<void(SpellRecord&)>& edit = {}) {
        auto r = std::make_unique<SpellRecord>();
        r->assetName = asset;
        r->abilityName = asset;
        r->abilityLevel = 1;
        r->abilityDamage = 10;
        r->abilityCooldown = 2;
        r->abilityDuration = 100;
        r->abilityTickRate = 0.5f;
        r->damageColorCode = "#ffffff";
        if (edit) edit(*r);
        records.push_back(std::move(r));
        return records.back().get();
    }

    // A template carrying spell behaviour T (and, when radius > 0, a trigger circle).
    template <class T>
    platform::SceneObject* Template(const std::string& name, const SpellRecord* record, float radius = 0,
                                    const std::function<void(platform::SceneObject&, T&)>& extra = {}) {
        return engine.CreateTemplate(name, [record, radius, extra](platform::SceneObject& root) {
            if (radius > 0) {
                auto* c = root.AddComponent<platform::CircleCollider2D>();
                c->isTrigger = true;
                c->radius = radius;
            }
            auto* b = root.AddComponent<T>();
            b->spell = record;
            if (extra) extra(root, *b);
        });
    }

    // Runs the manager's start-up (pools, level table, starting spells).
    void StartManager() {
        manager->object().SetActive(true);
        engine.Step(kStep);
    }

    void SetLevel(const SpellRecord* r, int level) { manager->abilityLevelData[r] = level; }

    // A still enemy with plenty of health.
    Enemy* Still(platform::Vec2 at, bool boss = false, float health = 100000) {
        EnemyStats s;
        s.speed = 0;
        s.boss = boss;
        s.numbers = false;
        Enemy* e = Spawn(at, s);
        e->enemyHealth = health;
        // Its contacts (the range, areas) begin with the next physics step.
        uint64_t steps = engine.physicsStepCount();
        while (engine.physicsStepCount() == steps) engine.Step(kStep);
        return e;
    }

    size_t ActiveChildren(const platform::SceneObject* holder) const {
        size_t n = 0;
        if (!holder) return 0;
        for (auto* c : holder->children())
            if (c->activeSelf()) ++n;
        return n;
    }
    // The pool holder of that name; fails the test when there is none.
    platform::SceneObject* PoolObject(const std::string& name) const {
        for (auto* c : pooler->object().children())
            if (c->name == name) return c;
        ADD_FAILURE() << "no pool named " << name << " (" << pooler->object().childCount() << " pools)";
        return nullptr;
    }

    static constexpr float kStep = 1.0f / 60;
};

}  // namespace hexfall::test
