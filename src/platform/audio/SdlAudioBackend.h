#pragma once
// Sound through SDL_mixer: 44.1 kHz stereo. Clips become Mix_Chunks converted to the device
// format on first play. Each channel's volume is the source volume times its group's gain from
// AudioMixer::Main(), re-read every frame (SetGroupGains). The "Music" group plays on a reserved
// channel. Channel handles carry a generation, so a stale handle never stops a newer sound.
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioBackend : public AudioBackend {
public:
    // The SDL back end, or the null one when there is no device (logged once as a warning).
    static std::unique_ptr<AudioBackend> Create();
    ~SdlAudioBackend() override;

    int Play(const AudioClip& clip, bool loop, float volume, const std::string& group) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetGroupGains() override;

    // Mix_Volume for a source volume and a group gain (0..128).
    static int ChannelVolume(float volume, float groupGain);
    // The volume last set on the channel behind a handle (-1 when the handle is stale).
    int channelVolume(int handle) const;

    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;

private:
    SdlAudioBackend() = default;
    bool Open();
    struct Chunk;
    Chunk* ChunkFor(const AudioClip& clip);
    struct ChannelState {
        uint32_t generation = 0;
        float volume = 1;
        std::string group;
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    ChannelState channels_[kChannels];
    int deviceRate_ = 44100, deviceChannels_ = 2;
    uint16_t deviceFormat_ = 0;
    bool open_ = false;
};

}  // namespace platform
