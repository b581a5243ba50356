// Mixer decibels reaching channel volumes; no device is not an error.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <cmath>
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Builds a mono sine clip in memory, so no sound file is needed. At 0.05 radians per sample and
// 22050 samples per second the pitch is about 175 Hz, and 0.1 s gives 2205 samples. The peak of
// 8000 stays well inside the int16_t range.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 22050;  // not the device rate: exercises the conversion
    c->channels = 1;
    c->samples.resize(size_t(seconds * 22050));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = int16_t(8000 * std::sin(float(i) * 0.05f));
    return c;
}

// The mixer is shared by the whole process. The first name is the parameter the tests set in
// decibels; the second is the group name passed to Play.
void ExposeGroups() {
    AudioMixer::Main().Expose("MusicVolume", "Music", 0);
    AudioMixer::Main().Expose("SFXVolume", "SFX", 0);
}

}  // namespace

TEST(AudioBackend, NullBackendReadsGroupGainsFromDecibels) {
    ExposeGroups();
    NullAudioBackend null;
    AudioBackend::current = &null;
    auto music = Tone("theme", 0.1f), hit = Tone("hit", 0.1f);
    null.Play(*music, true, 1, "Music");
    null.Play(*hit, false, 0.5f, "SFX");
    struct Case {
        float musicDb, sfxDb, musicGain, sfxGain;
    };
    // Gain is 10^(dB/20): -20 dB gives 0.1, -40 dB gives 0.01 and -6.0206 dB gives 0.5. At -100 dB
    // the formula leaves 0.00001, which the tolerance counts as 0.
    for (Case c : {Case{0, 0, 1, 1}, Case{-6.0206f, -20, 0.5f, 0.1f}, Case{-80, 0, 0, 1}, Case{-100, -40, 0, 0.01f}}) {
        AudioMixer::Main().SetFloat("MusicVolume", c.musicDb);
        AudioMixer::Main().SetFloat("SFXVolume", c.sfxDb);
        null.SetGroupGains();
        EXPECT_NEAR(null.groupGain("Music"), c.musicGain, 1e-4f) << c.musicDb;
        EXPECT_NEAR(null.groupGain("SFX"), c.sfxGain, 1e-4f) << c.sfxDb;
    }
    ASSERT_EQ(null.plays().size(), 2u);
    EXPECT_EQ(null.plays()[0].group, "Music");
    EXPECT_TRUE(null.plays()[0].loop);
    EXPECT_FLOAT_EQ(null.plays()[1].volume, 0.5f);
    EXPECT_FALSE(null.IsPlaying(0));
    // The backend is a local object, so the global pointer is cleared before it goes out of scope.
    AudioBackend::current = nullptr;
}

TEST(AudioBackend, SdlChannelVolumesFollowTheMixerEachFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ExposeGroups();
    // Levels set by another test stay in the shared mixer; the one above ends at -100 and -40 dB,
    // which would spoil the full-volume checks below.
    AudioMixer::Main().SetFloat("MusicVolume", 0);
    AudioMixer::Main().SetFloat("SFXVolume", 0);
    auto backend = SdlAudioBackend::Create();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
    if (!sdl) GTEST_SKIP() << "SDL_mixer could not open the dummy driver";
    auto music = Tone("theme", 2.0f), hit = Tone("hit", 2.0f);
    int m = sdl->Play(*music, true, 1.0f, "Music");
    int h = sdl->Play(*hit, false, 0.5f, "SFX");
    ASSERT_GE(m, 0);
    ASSERT_GE(h, 0);
    // The low six bits of a handle are the channel number; the bits above them tell apart
    // successive sounds on the same channel.
    EXPECT_EQ(m & 63, SdlAudioBackend::kMusicChannel);
    EXPECT_NE(h & 63, SdlAudioBackend::kMusicChannel);
    EXPECT_TRUE(sdl->IsPlaying(m));
    EXPECT_EQ(sdl->channelVolume(m), MIX_MAX_VOLUME);
    // Channel volume is play volume times group gain on SDL_mixer's scale of 0 to 128, so 0.5 at 0
    // dB gives 64.
    EXPECT_EQ(sdl->channelVolume(h), 64);

    AudioMixer::Main().SetFloat("MusicVolume", -6.0206f);
    AudioMixer::Main().SetFloat("SFXVolume", -80);
    sdl->SetGroupGains();
    EXPECT_EQ(sdl->channelVolume(m), 64);
    EXPECT_EQ(sdl->channelVolume(h), 0);

    // A handle from an earlier sound on the same channel does nothing to the new one.
    sdl->Stop(h);
    int h2 = sdl->Play(*hit, false, 1.0f, "SFX");
    ASSERT_GE(h2, 0);
    // The new sound may get another channel, so the stale Stop is tried only when both handles
    // share one.
    if ((h2 & 63) == (h & 63)) {
        sdl->Stop(h);
        EXPECT_TRUE(sdl->IsPlaying(h2));
    }
    EXPECT_FALSE(sdl->IsPlaying(h));
    AudioMixer::Main().SetFloat("MusicVolume", 0);
    AudioMixer::Main().SetFloat("SFXVolume", 0);
}

TEST(AudioBackend, NoDeviceFallsBackToNullWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Emptied first so that the count below covers just the warnings logged by Create.
    Log::Clear();
    auto backend = SdlAudioBackend::Create();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
    size_t warnings = 0;
    for (auto& l : Log::Lines())
        if (l.level == LogLevel::Warning && l.text.find("no audio device") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
    auto clip = Tone("hit", 0.1f);
    // The fallback accepts a Play call like any backend, and the handle it returns reads as not
    // playing.
    EXPECT_FALSE(backend->IsPlaying(backend->Play(*clip, false, 1, "SFX")));
}
