#pragma once
// Plays nothing (headless runs, machines without a sound device). It remembers what it was
// asked to play and the group gains it last read, so tests can check what reached it.
#include <map>
#include <string>
#include <vector>
#include "platform/audio/AudioSource.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    struct PlayCall {
        std::string clip;
        bool loop;
        float volume;
        std::string group;
    };
    int Play(const AudioClip& clip, bool loop, float volume, const std::string& group) override;
    void Stop(int /*channel*/) override {}
    bool IsPlaying(int /*channel*/) const override { return false; }
    // Reads the gain of every group it has been asked to play into.
    void SetGroupGains() override;

    const std::vector<PlayCall>& plays() const { return plays_; }
    // Last gain read for `group` (1 when never read).
    float groupGain(const std::string& group) const;

private:
    std::vector<PlayCall> plays_;
    std::map<std::string, float> gains_;
};

}  // namespace platform
