#pragma once
// Spell pools: 20 inactive copies of every non-aura spell template, keyed by record.
#include <deque>
#include <map>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct SpellRecord;
class SpellManager;

class SpellPool : public platform::SceneSingleton<SpellPool> {
public:
    static constexpr const char* kObjectName = "AbilityPoolerTest";
    static constexpr int kCopies = 20;
    std::map<const SpellRecord*, std::deque<platform::SceneObject*>> AbilityDataBase;
    SpellManager* abilityManagerRef = nullptr;

    void FillPool();
    void FillPoolChild(int childIndex);
    void FillPoolChildUniq(int childIndex);
    // Front copy of the record's queue, activated; none when the queue is empty or missing.
    platform::SceneObject* Take(const SpellRecord* record);
    bool HasCopy(const SpellRecord* record) const;
    // Append, then deactivate; nothing for an object already inactive.
    void Return(const SpellRecord* record, platform::SceneObject* copy);

private:
    void FillFrom(platform::SceneObject* spellTemplate);
};

}  // namespace hexfall
