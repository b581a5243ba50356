/*
 * Records play requests and caches the mixer gain of their groups instead of making sound.
 */
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float volume, const std::string& group) {
    plays_.push_back({clip.name, loop, volume, group});
    // emplace leaves an existing entry alone, so a known group is refreshed only by SetGroupGains.
    gains_.emplace(group, AudioMixer::Main().GroupGain(group));
    return -1;
}

void NullAudioBackend::SetGroupGains() {
    for (auto& [group, gain] : gains_) gain = AudioMixer::Main().GroupGain(group);
}

float NullAudioBackend::groupGain(const std::string& group) const {
    auto it = gains_.find(group);
    return it == gains_.end() ? 1.0f : it->second;
}

}  // namespace platform
