/*
 * Builds a queue of inactive sound copies for each listed spell and plays a sound by activating
 * the front one. Filling happens in OnCreate, so the template, the spell list and each record's
 * skillAudio must be in place by then.
 */
#include "spells/SpellSoundPool.h"
#include "platform/audio/AudioSource.h"
#include "spells/SpellRecord.h"
#include "spells/PooledSpellSound.h"

namespace hexfall {

using platform::SceneObject;

void SpellSoundPool::OnCreate() { FillPool(); }

void SpellSoundPool::FillPool() {
    if (!soundTemplate) return;
    auto& engine = object().engine();
    for (const SpellRecord* record : abilities) {
        if (!record) continue;
        SceneObject* holder = engine.CreateObject(record->assetName + "Pool", &object());
        std::deque<SceneObject*> queue;
        for (int n = 0; n < kCopies; ++n) {
            SceneObject* copy = engine.InstantiateInactive(soundTemplate, object().position(), 0.0f, holder);
            // Ends the whole fill: records handled earlier keep their queues, while this one and
            // the rest stay silent.
            if (!copy) return;
            copy->name = record->assetName + "AudioClip";
            if (auto* src = copy->GetComponent<platform::AudioSource>()) src->clip = record->skillAudio;
            if (auto* a = copy->GetComponent<PooledSpellSound>()) a->spell = record;
            queue.push_back(copy);
        }
        skillAudioClips.emplace(record, std::move(queue));
    }
}

void SpellSoundPool::PlaySound(const SpellRecord* record) {
    auto it = skillAudioClips.find(record);
    // With all 20 copies of a spell out, a further request is dropped; no playing sound is cut
    // off.
    if (it == skillAudioClips.end() || it->second.empty()) return;
    SceneObject* copy = it->second.front();
    it->second.pop_front();
    copy->SetActive(true);
}

}  // namespace hexfall
