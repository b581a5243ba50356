#pragma once
// Plays a clip once (effects) or in a loop (music) through a mixer group.
#include <memory>
#include <string>
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {

// What plays sound; the null back end plays nothing and reports no device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int Play(const AudioClip& clip, bool loop, float volume, const std::string& group) = 0;  // channel or -1
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetGroupGains() {}  // re-read the mixer
    static AudioBackend* current;
};

class AudioSource : public Behaviour {
public:
    AudioSource() { SetSteps(0); }
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnActivate = false;
    float volume = 1.0f;
    std::string group = "SFX";

    void Play();
    void Stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }  // how often Play started the clip (tests)

    void OnActivate() override { if (playOnActivate) Play(); }
    void OnDeactivate() override { if (loop) Stop(); }

private:
    int channel_ = -1;
    int playCount_ = 0;
};

}  // namespace platform
