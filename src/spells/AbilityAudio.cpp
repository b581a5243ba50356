/*
 * Plays one pooled sound per activation, then uses a delayed call as long as the clip to switch
 * the object off and requeue it under its record.
 */
#include "spells/AbilityAudio.h"
#include "spells/AudioManager.h"

namespace hexfall {

void AbilityAudio::OnCreate() {
    audioManagerRef = AudioManager::Instance();
    audioSourceRef = object().GetComponent<platform::AudioSource>();
}

void AbilityAudio::OnActivate() {
    if (!audioSourceRef || !audioSourceRef->clip) {
        SetDeactive();
        return;
    }
    audioSourceRef->Play();
    Invoke(&AbilityAudio::SetDeactive, "SetDeactive", audioSourceRef->clip->length());
}

// Deactivate first, then queue: the opposite order of the spell pools.
void AbilityAudio::SetDeactive() {
    // Stops a second call from queuing the same copy twice.
    if (!object().activeSelf()) return;
    object().SetActive(false);
    if (audioManagerRef) audioManagerRef->skillAudioClips[abilitySO].push_back(&object());
}

}  // namespace hexfall
