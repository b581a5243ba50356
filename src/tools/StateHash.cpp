#include "tools/StateHash.h"
#include <algorithm>
#include <deque>
#include <map>
#include <vector>
#include "enemies/Enemy.h"
#include "enemies/FlowerPool.h"
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
#include "game/Player.h"
#include "game/TimerController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "progression/LevelSystem.h"
#include "spells/SpellManager.h"
#include "spells/SpellPool.h"

namespace hexfall {
namespace {

// FNV-1a over the values' bytes.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T v) { Bytes(&v, sizeof v); }
    void Add(platform::Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
};

// Objects are named by their rank among the run's objects in the order they were made, so a
// HUD that makes more or fewer objects (and moves every id) names them the same. The run's
// objects: everything with a body or a collider, and every pool's members.
class RunObjects {
public:
    void Include(platform::SceneObject* o) {
        if (o) objects_.push_back(o);
    }
    void Number() {
        std::sort(objects_.begin(), objects_.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
        objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i) rank_[objects_[i]] = uint32_t(i);
    }
    uint32_t RankOf(platform::SceneObject* o) const {
        auto it = rank_.find(o);
        return it == rank_.end() ? UINT32_MAX : it->second;
    }
    const std::vector<platform::SceneObject*>& inOrder() const { return objects_; }

private:
    std::vector<platform::SceneObject*> objects_;
    std::map<const platform::SceneObject*, uint32_t> rank_;  // looked up only, never walked
};

// The spell templates in authored order: the base spells, then the uniques.
std::vector<platform::SceneObject*> AllSpells(const SpellManager& m) {
    std::vector<platform::SceneObject*> all = m.allBase;
    all.insert(all.end(), m.uniqueAbilities.begin(), m.uniqueAbilities.end());
    return all;
}

int32_t AuthoredIndex(const std::vector<platform::SceneObject*>& all, platform::SceneObject* t) {
    auto it = std::find(all.begin(), all.end(), t);
    return it == all.end() ? -1 : int32_t(it - all.begin());
}

// Every pool in a fixed order: the spawners' tier pools by tier, the spell pools in authored
// spell order, the flowers and their seeds.
std::vector<const std::deque<platform::SceneObject*>*> Pools(platform::Engine& engine) {
    std::vector<const std::deque<platform::SceneObject*>*> pools;
    if (auto* s = engine.FindObjectOfType<TimedSpawner>(true))
        for (auto& [tier, q] : s->tierPools) pools.push_back(&q);
    if (auto* s = engine.FindObjectOfType<WaveSpawner>(true))
        for (auto& [tier, q] : s->tierPools) pools.push_back(&q);
    SpellPool* spellPool = SpellPool::Registered();
    if (SpellManager* m = SpellManager::Registered(); spellPool && m)
        for (auto* t : AllSpells(*m)) {
            auto it = spellPool->AbilityDataBase.find(SpellManager::RecordOf(t));
            if (it != spellPool->AbilityDataBase.end()) pools.push_back(&it->second);
        }
    if (FlowerPool* f = FlowerPool::Registered()) {
        pools.push_back(&f->flowerList.items());
        pools.push_back(&f->flowerProjectileList.items());
    }
    return pools;
}

}  // namespace

uint64_t StateHash(platform::Engine& engine) {
    Hash h;
    // Clocks and the generator.
    h.Add(engine.time());
    // The scene's frames, not the engine's: a run after the menu is the same run.
    h.Add(engine.frameCount() - engine.sceneSwitchFrame());
    h.Add(engine.timeScale());
    h.Add(engine.random().state());
    if (TimerController* t = TimerController::Registered()) h.Add(t->timeDuration);

    if (Player* p = Player::Instance()) {
        h.Add(p->object().activeSelf());
        h.Add(p->playerHealth);
        h.Add(p->playerMaxHealth);
        h.Add(p->ownRevive);
    }
    if (LevelSystem* l = LevelSystem::Registered()) {
        h.Add(l->currentLevel);
        h.Add(l->totalXP);
        h.Add(l->neededXP);
    }
    // Owned spells in the order they were learned, with their levels; the uniques still locked.
    if (SpellManager* m = SpellManager::Registered()) {
        std::vector<platform::SceneObject*> all = AllSpells(*m);
        h.Add(uint32_t(m->unlockedAbilities.size()));
        for (auto* t : m->unlockedAbilities) {
            h.Add(AuthoredIndex(all, t));
            h.Add(m->LevelOf(SpellManager::RecordOf(t)));
        }
        h.Add(uint32_t(m->lockedUniquesList.size()));
        for (auto* t : m->lockedUniquesList) h.Add(AuthoredIndex(all, t));
    }
    if (auto* w = engine.FindObjectOfType<WaveSpawner>(true)) h.Add(w->waveNumber);

    auto pools = Pools(engine);
    RunObjects run;
    for (auto& o : engine.objects())
        if (o->GetComponent<platform::Rigidbody2D>() || o->GetComponent<platform::Collider2D>()) run.Include(o.get());
    for (auto* q : pools)
        for (auto* o : *q) run.Include(o);
    run.Number();

    h.Add(uint32_t(run.inOrder().size()));
    for (platform::SceneObject* o : run.inOrder()) {
        h.Add(o->activeInHierarchy());
        h.Add(o->position().xy());
        h.Add(o->rotation());
        if (auto* rb = o->GetComponent<platform::Rigidbody2D>()) h.Add(rb->velocity());
        if (auto* e = o->GetComponent<Enemy>()) h.Add(e->enemyHealth);
    }
    for (auto* q : pools) {
        h.Add(uint32_t(q->size()));
        for (auto* o : *q) h.Add(run.RankOf(o));
    }
    return h.h;
}

}  // namespace hexfall
