#pragma once
// Spell pools: 20 inactive copies of every non-aura spell template, keyed by record.
#include <deque>
#include <map>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct Ability;
class AbilityManager;

class AbilityPooler : public platform::SceneSingleton<AbilityPooler> {
public:
    static constexpr const char* kObjectName = "AbilityPoolerTest";
    static constexpr int kCopies = 20;
    std::map<const Ability*, std::deque<platform::SceneObject*>> AbilityDataBase;
    AbilityManager* abilityManagerRef = nullptr;

    void FillPool();
    void FillPoolChild(int childIndex);
    void FillPoolChildUniq(int childIndex);
    // Front copy of the record's queue, activated; none when the queue is empty or missing.
    platform::SceneObject* Take(const Ability* record);
    bool HasCopy(const Ability* record) const;
    // Append, then deactivate; nothing for an object already inactive.
    void Return(const Ability* record, platform::SceneObject* copy);

private:
    void FillFrom(platform::SceneObject* spellTemplate);
};

}  // namespace hexfall
