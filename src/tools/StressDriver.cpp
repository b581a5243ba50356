#include "tools/StressDriver.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "game/RunEvents.h"
#include "progression/LevelSystem.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "tools/Bot.h"

namespace hexfall {

using platform::SceneObject;

void StressDriver::Prepare() {
    if (auto* spawner = TimedSpawner::Instance()) spawner->scheduleSpawns = false;
    // Every spell is at the top already; the cards would only freeze the game.
    if (auto* levels = LevelSystem::Instance()) levels->maxLevel = true;
}

void StressDriver::OwnEverySpell() {
    SpellManager* m = SpellManager::Instance();
    // The manager fills its level table on its first frame; wait for it.
    if (!m || m->abilityLevelData.empty()) return;
    spellsOwned_ = true;
    std::vector<SceneObject*> base = m->baseAbilities;  // raising to 5 takes them off this list
    for (SceneObject* t : base) {
        const SpellRecord* r = SpellManager::RecordOf(t);
        if (!r) continue;
        auto& owned = m->unlockedAbilities;
        bool had = std::find(owned.begin(), owned.end(), t) != owned.end();
        m->abilityLevelData[r] = 5;
        if (had) continue;
        owned.push_back(t);
        m->StartSpell(t);
    }
    m->abilityCheckList.clear();
    for (const UniqueRecipe& recipe : m->uniqueRecipes) m->CheckRecipe(recipe);
}

void StressDriver::Tick(platform::Engine& engine, Bot& bot) {
    if (!spellsOwned_) OwnEverySpell();
    TimedSpawner* spawner = TimedSpawner::Instance();
    // From the spawner's first frame on, as its pools may be made before it.
    if (!spawner || !spawner->started() || spawner->tierPools.empty() || spawner->enemyTemplateList.empty()) return;
    int32_t alive = 0;
    for (Enemy* e : bot.enemies(engine))
        if (e->object().activeSelf() && !e->isBoss) ++alive;
    const int32_t tiers = int32_t(spawner->enemyTemplateList.size());
    for (; alive < target_; ++alive) {
        int32_t tier = nextTier_ + 1;
        nextTier_ = (nextTier_ + 1) % tiers;
        platform::Vec2 at = spawner->EnemySpawnLocation();
        auto& pool = spawner->tierPools[tier];
        if (!pool.empty()) {
            SceneObject* enemy = pool.front();
            pool.pop_front();
            enemy->SetPosition({at.x, at.y, 0});
            enemy->SetActive(true);
        } else {
            // Parked under the tier's pool object like the spawner's own copies.
            SceneObject* holder = spawner->object().childCount() >= tier ? spawner->object().GetChild(tier - 1) : nullptr;
            SceneObject* enemy = engine.Instantiate(spawner->enemyTemplateList[size_t(tier - 1)], platform::Vec3{at.x, at.y, 0}, 0, holder);
            if (!enemy) return;
        }
        RunEvents::Spawn(tier);
    }
}

}  // namespace hexfall
