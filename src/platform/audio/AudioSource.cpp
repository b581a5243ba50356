/*
 * Starts and stops a clip on the current back end, keeping the returned channel so that Stop and
 * isPlaying can address the same sound.
 */
#include "platform/audio/AudioSource.h"

namespace platform {

AudioBackend* AudioBackend::current = nullptr;

void AudioSource::Play() {
    if (!clip) return;
    // Counts even when there is no back end.
    ++playCount_;
    if (AudioBackend::current) channel_ = AudioBackend::current->Play(*clip, loop, volume, group);
}

void AudioSource::Stop() {
    if (AudioBackend::current && channel_ >= 0) AudioBackend::current->Stop(channel_);
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    return AudioBackend::current && channel_ >= 0 && AudioBackend::current->IsPlaying(channel_);
}

}  // namespace platform
