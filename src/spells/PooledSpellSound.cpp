/*
 * Plays the clip of one pooled sound copy when activated, and after the clip's length switches the
 * object off and returns it to its spell's queue.
 */
#include "spells/PooledSpellSound.h"
#include "spells/SpellSoundPool.h"

namespace hexfall {

void PooledSpellSound::OnCreate() {
    audioManagerRef = SpellSoundPool::Instance();
    audioSourceRef = object().GetComponent<platform::AudioSource>();
}

void PooledSpellSound::OnActivate() {
    // With nothing to play, the copy goes back at once.
    if (!audioSourceRef || !audioSourceRef->clip) {
        SetDeactive();
        return;
    }
    audioSourceRef->Play();
    Invoke(&PooledSpellSound::SetDeactive, "SetDeactive", audioSourceRef->clip->length());
}

// Deactivate first, then queue: the opposite order of the spell pools.
void PooledSpellSound::SetDeactive() {
    // Keeps a copy from being queued twice.
    if (!object().activeSelf()) return;
    object().SetActive(false);
    if (audioManagerRef) audioManagerRef->skillAudioClips[spell].push_back(&object());
}

}  // namespace hexfall
