/*
 * Plays clips through SDL_mixer. Create opens the device or falls back to the null back end. Play
 * gets a converted chunk from ChunkFor, starts a channel and returns a handle that packs channel
 * and generation; Stop, IsPlaying and channelVolume unpack it and ignore it once the channel has
 * been started again. SetGroupGains reapplies the mixer's gains to the channels still playing.
 */
#include "platform/audio/SdlAudioBackend.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {

// The converted samples must outlive the chunk that points at them.
struct SdlAudioBackend::Chunk {
    const AudioClip* clip = nullptr;
    size_t sampleCount = 0;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<AudioBackend> SdlAudioBackend::Create() {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (b->Open()) return b;
    return std::make_unique<NullAudioBackend>();
}

bool SdlAudioBackend::Open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device, sound is off: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("no audio device, sound is off: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    // The device may have opened with other settings than requested, so clips are converted to
    // what it reports.
    Mix_QuerySpec(&freq, &fmt, &ch);
    deviceRate_ = freq;
    deviceFormat_ = fmt;
    deviceChannels_ = ch;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    open_ = true;
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;  // never got a device: nothing of SDL_mixer to close
    Mix_HaltChannel(-1);
    // Chunks go after playback is halted and before the mixer closes, because their destructor
    // calls Mix_FreeChunk.
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    // A clip remembers its chunk; trust it only when it is one of ours and still matches.
    if (clip.backendChunk) {
        // The remembered pointer is only compared, not followed, until it is found in chunks_. The
        // sample count catches a clip whose length has changed since conversion.
        for (auto& c : chunks_)
            if (c.get() == clip.backendChunk && c->clip == &clip && c->sampleCount == clip.samples.size()) return c.get();
    }
    if (clip.samples.empty() || clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, deviceFormat_,
                          Uint8(deviceChannels_), deviceRate_) < 0)
        return nullptr;
    auto c = std::make_unique<Chunk>();
    c->clip = &clip;
    c->sampleCount = clip.samples.size();
    size_t len = clip.samples.size() * sizeof(int16_t);
    // SDL converts in place and may need len_mult times the source size while doing so; the result
    // is then trimmed to len_cvt.
    c->bytes.resize(len * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c->bytes.data(), clip.samples.data(), len);
    if (cvt.needed) {
        cvt.buf = c->bytes.data();
        cvt.len = int(len);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c->bytes.resize(size_t(cvt.len_cvt));
    }
    // Mix_QuickLoad_RAW keeps a pointer to the bytes instead of copying them, so the vector must
    // not be resized from here on.
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), Uint32(c->bytes.size()));
    if (!c->chunk) return nullptr;
    const_cast<AudioClip&>(clip).backendChunk = c.get();
    chunks_.push_back(std::move(c));
    return chunks_.back().get();
}

int SdlAudioBackend::ChannelVolume(float volume, float gain) {
    float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(gain, 0.0f, 1.0f);
    // Volume 0.5 in a group at gain 0.5 gives 0.25 * 128 = 32.
    return int(std::lround(v * MIX_MAX_VOLUME));
}

int SdlAudioBackend::Play(const AudioClip& clip, bool loop, float volume, const std::string& group) {
    Chunk* c = ChunkFor(clip);
    if (!c) return -1;
    bool music = group == "Music";
    // Channel -1 takes a free unreserved channel, while music goes to its fixed channel and
    // replaces what played there. A loop count of -1 repeats forever, 0 plays once.
    int ch = Mix_PlayChannel(music ? kMusicChannel : -1, c->chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    ChannelState& s = channels_[ch];
    ++s.generation;
    s.volume = volume;
    s.group = group;
    Mix_Volume(ch, ChannelVolume(volume, AudioMixer::Main().GroupGain(group)));
    // The low 6 bits hold the channel and the next 24 the generation, so the handle stays
    // non-negative: generation 3 on channel 5 gives 3 * 64 + 5 = 197.
    return int((s.generation & 0xFFFFFF) << 6) | ch;
}

void SdlAudioBackend::Stop(int handle) {
    if (handle < 0) return;
    int ch = handle & 63;
    if (ch >= kChannels || (channels_[ch].generation & 0xFFFFFF) != uint32_t(handle >> 6)) return;
    Mix_HaltChannel(ch);
}

bool SdlAudioBackend::IsPlaying(int handle) const {
    if (handle < 0) return false;
    int ch = handle & 63;
    if (ch >= kChannels || (channels_[ch].generation & 0xFFFFFF) != uint32_t(handle >> 6)) return false;
    return Mix_Playing(ch) != 0;
}

int SdlAudioBackend::channelVolume(int handle) const {
    if (handle < 0) return -1;
    int ch = handle & 63;
    if (ch >= kChannels || (channels_[ch].generation & 0xFFFFFF) != uint32_t(handle >> 6)) return -1;
    // A volume of -1 queries the channel without changing it.
    return Mix_Volume(ch, -1);
}

void SdlAudioBackend::SetGroupGains() {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) continue;
        const ChannelState& s = channels_[ch];
        Mix_Volume(ch, ChannelVolume(s.volume, AudioMixer::Main().GroupGain(s.group)));
    }
}

}  // namespace platform
