/*
 * Keeps a queue of ready copies for each non-aura spell and lends them out. FillPool builds the
 * queues from the manager's base and unique templates, so abilityManagerRef must be set first.
 * Take removes the front copy and activates it, and Return puts it at the back, so copies are used
 * in turn. A copy in play is in no queue.
 */
#include "spells/SpellPool.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::SceneObject;

void SpellPool::FillPool() {
    if (!abilityManagerRef) return;
    for (size_t i = 0; i < abilityManagerRef->baseAbilities.size(); ++i) FillPoolChild(int(i));
    for (size_t i = 0; i < abilityManagerRef->uniqueAbilities.size(); ++i) FillPoolChildUniq(int(i));
}

void SpellPool::FillPoolChild(int i) {
    auto& list = abilityManagerRef->baseAbilities;
    if (i >= 0 && size_t(i) < list.size()) FillFrom(list[size_t(i)]);
}

void SpellPool::FillPoolChildUniq(int i) {
    auto& list = abilityManagerRef->uniqueAbilities;
    if (i >= 0 && size_t(i) < list.size()) FillFrom(list[size_t(i)]);
}

void SpellPool::FillFrom(SceneObject* spellTemplate) {
    const SpellRecord* record = SpellManager::RecordOf(spellTemplate);
    // Auras get no queue, because SpellManager instantiates them itself.
    if (!record || record->abilityType == AbilityType::Aura) return;
    auto& engine = object().engine();
    SceneObject* holder = engine.CreateObject(spellTemplate->name + "Pool", &object());
    std::deque<SceneObject*> queue;
    for (int n = 0; n < kCopies; ++n) {
        // Copies are made inactive: their creation step waits for the first activation,
        // when the level table is filled.
        SceneObject* copy = engine.InstantiateInactive(spellTemplate, object().position(), 0.0f, holder);
        // Leaving here drops the partly built queue, so the record gets no entry and HasCopy stays
        // false for it.
        if (!copy) return;
        queue.push_back(copy);
    }
    AbilityDataBase.emplace(record, std::move(queue));
}

bool SpellPool::HasCopy(const SpellRecord* record) const {
    auto it = AbilityDataBase.find(record);
    return it != AbilityDataBase.end() && !it->second.empty();
}

SceneObject* SpellPool::Take(const SpellRecord* record) {
    auto it = AbilityDataBase.find(record);
    if (it == AbilityDataBase.end() || it->second.empty()) return nullptr;
    SceneObject* copy = it->second.front();
    // Removed before activation, so code that runs during SetActive cannot be handed the same copy
    // again.
    it->second.pop_front();
    copy->SetActive(true);
    return copy;
}

void SpellPool::Return(const SpellRecord* record, SceneObject* copy) {
    // The active check stops a copy from being queued twice: after the first return it is
    // inactive, and a second call does nothing.
    if (!copy || !copy->activeSelf()) return;
    auto it = AbilityDataBase.find(record);
    if (it != AbilityDataBase.end()) it->second.push_back(copy);
    copy->SetActive(false);
}

}  // namespace hexfall
