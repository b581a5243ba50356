/*
 * Renders single sound effects from parameter sets and checks length, loudness, pitch and tone by
 * measuring the mono samples, then checks the WAV encoder. Most synth tests start from a plain 0.3
 * s tone with no attack or decay and change a few fields, so a measured difference can be tied to
 * those fields. Pitch is read from zero crossings, two per sine cycle. The encoder is checked byte
 * by byte against its header layout and again by letting SDL load the result.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/AudioTestUtil.h"

using namespace platform;
using namespace audiotest;

namespace {

// At 44100 Hz the tone is 13230 samples long. With no attack or decay, the level changes only
// through the renderer's own fades, and pitch stays fixed until a test adds a slide or arpeggio.
SfxParams Tone(Wave wave, float freq) {
    SfxParams p;
    p.wave = wave;
    p.baseFreq = freq;
    p.attack = 0.0f;
    p.sustain = 0.3f;
    p.decay = 0.0f;
    p.volume = 1.0f;
    return p;
}

}  // namespace

TEST(Synth, SameInputsGiveSameSamplesAndSeedOnlyMovesNoise) {
    SfxParams noise = Tone(Wave::Noise, 800);
    noise.freqSlide = -1.0f;
    noise.lowPass = 3000;
    EXPECT_EQ(RenderSfx(noise, 44100, 7), RenderSfx(noise, 44100, 7));
    // Noise must depend on the seed, while the square wave below must ignore it.
    EXPECT_NE(RenderSfx(noise, 44100, 7), RenderSfx(noise, 44100, 8));
    SfxParams square = Tone(Wave::Square, 300);
    EXPECT_EQ(RenderSfx(square, 44100, 1), RenderSfx(square, 44100, 99));
}

TEST(Synth, LengthIsAttackSustainDecayAtTheGivenRate) {
    struct Case { float a, s, d; int rate; };
    for (const Case& c : {Case{0.01f, 0.1f, 0.2f, 44100}, Case{0.0f, 0.05f, 0.0f, 22050}, Case{0.2f, 0.0f, 0.55f, 48000}}) {
        SfxParams p;
        p.attack = c.a;
        p.sustain = c.s;
        p.decay = c.d;
        const auto s = RenderSfx(p, c.rate);
        // The sum of the stages is rounded, not each stage: 0.01 + 0.1 + 0.2 s at 44100 Hz gives
        // 13671 samples. Two cases include stages of zero length.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround((c.a + c.s + c.d) * c.rate))) << c.rate;
    }
}

TEST(Synth, EveryWaveIsNormalisedBelowFullScaleWithoutDcOrClicks) {
    for (Wave w : {Wave::Square, Wave::Saw, Wave::Sine, Wave::Noise, Wave::Triangle}) {
        SCOPED_TRACE(WaveName(w));
        SfxParams p = Tone(w, 330);
        p.duty = 0.2f;  // an uneven pulse carries DC before our blocker
        const auto s = RenderSfx(p);
        const int peak = Peak(s);
        // The target peak is about 29195, with a tolerance of about 328 either way.
        EXPECT_NEAR(peak, 0.891 * 32767, 0.01 * 32767);
        EXPECT_LT(std::fabs(Mean(s)), 0.005 * peak);
        // A sound that starts or ends away from zero would make the speaker jump, which is heard
        // as a click.
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        // The 5 ms fade: the last millisecond stays well below the peak even with no decay.
        EXPECT_LT(Peak(std::vector<int16_t>(s.end() - 44, s.end())), peak / 4);
    }
}

TEST(Synth, VolumeScalesThePeakAndZeroIsSilent) {
    SfxParams p = Tone(Wave::Triangle, 500);
    p.volume = 0.5f;
    // Volume has to act after normalising, or the peak would be lifted back to about 29195 instead
    // of staying near 14598.
    EXPECT_NEAR(Peak(RenderSfx(p)), 0.5 * 0.891 * 32767, 0.01 * 32767);
    p.volume = 0.0f;
    for (int16_t x : RenderSfx(p)) ASSERT_EQ(x, 0);
}

TEST(Synth, PitchFollowsBaseFrequencySlideAndArpeggio) {
    const int rate = 44100;
    SfxParams p = Tone(Wave::Sine, 440);
    auto s = RenderSfx(p, rate);
    // A sine crosses zero twice per cycle.
    EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 2 * 440 * 0.3, 4);

    p.arpMult = 2.0f;
    // The jump falls halfway through the 0.3 s tone, so the first half should show 132 crossings
    // at 440 Hz and the second 264 at 880 Hz.
    p.arpTime = 0.15f;
    s = RenderSfx(p, rate);
    const size_t half = s.size() / 2;
    EXPECT_NEAR(ZeroCrossings(s, 0, half), 2 * 440 * 0.15, 4);
    EXPECT_NEAR(ZeroCrossings(s, half, s.size()), 2 * 880 * 0.15, 4);

    // Starting from a fresh tone also clears the arpeggio fields set above.
    p = Tone(Wave::Sine, 440);
    p.freqSlide = 2.0f;  // two octaves per second: x2^0.6 = 1.52 over 0.3 s
    s = RenderSfx(p, rate);
    const size_t q = s.size() / 4;
    // The two quarters lie 0.225 s apart, so at two octaves per second their crossings differ by a
    // factor of 2^0.45, about 1.37.
    EXPECT_GT(ZeroCrossings(s, 3 * q, s.size()), 1.3 * ZeroCrossings(s, 0, q));

    p.freqSlide = -20.0f;
    p.freqLimit = 200.0f;  // the fall stops here instead of running to a rumble
    s = RenderSfx(p, rate);
    // Falling 20 octaves per second, 440 Hz reaches the 200 Hz floor after about 0.06 s, so the
    // whole second half is steady and should show 60 crossings.
    EXPECT_NEAR(ZeroCrossings(s, s.size() / 2, s.size()), 2 * 200 * 0.15, 4);
}

TEST(Synth, RepeatRestartsThePitch) {
    SfxParams p = Tone(Wave::Sine, 300);
    p.freqSlide = 3.0f;
    p.sustain = 0.4f;
    p.repeat = 0.1f;
    const auto s = RenderSfx(p);
    const size_t tenth = 4410;
    // Each 0.1 s slice starts over, so the last slice has as many crossings as the first.
    EXPECT_NEAR(ZeroCrossings(s, 3 * tenth, 4 * tenth), ZeroCrossings(s, 0, tenth), 3);
}

TEST(Synth, LowPassDarkensAndHighPassThins) {
    // Divides the energy of sample-to-sample changes by the energy of the signal. The ratio does
    // not depend on loudness, so normalising each render to the same peak does not disturb the
    // comparison. A silent buffer would give 0 / 0.
    auto brightness = [](const std::vector<int16_t>& s) {
        double d = 0, e = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            d += std::pow(s[i] - s[i - 1], 2.0);
            e += std::pow(static_cast<double>(s[i]), 2.0);
        }
        return d / e;
    };
    SfxParams p = Tone(Wave::Saw, 220);
    const double open = brightness(RenderSfx(p));
    p.lowPass = 600;
    const double dark = brightness(RenderSfx(p));
    EXPECT_LT(dark, open * 0.3);
    // Switches the low-pass off again, so that the high-pass is measured alone.
    p.lowPass = 0;
    p.highPass = 3000;
    EXPECT_GT(brightness(RenderSfx(p)), open * 2);
}

TEST(Synth, NonsenseParamsStillRenderFiniteAudio) {
    SfxParams p;
    p.attack = -1;
    p.sustain = std::numeric_limits<float>::quiet_NaN();
    p.decay = 1e9f;
    p.baseFreq = -5;
    p.freqSlide = std::numeric_limits<float>::infinity();
    p.lowPass = 1e9f;
    p.lowPassResonance = 5;
    p.phaserOffset = 1;
    const auto s = RenderSfx(p);
    // The negative attack and the NaN sustain add nothing, so the length is 10 s x 44100.
    EXPECT_EQ(s.size(), 441000u);  // decay clamped to 10 s
    EXPECT_LT(Peak(s), 32767);
    EXPECT_THROW(RenderSfx(SfxParams{}, 0), std::invalid_argument);
}

TEST(EncodeWav, HeaderFieldsAndSamplesAreLittleEndianPcm) {
    // Putting the values together byte by byte makes the check independent of the host's own byte
    // order.
    auto u32 = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [](const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    struct Case { int rate, channels; std::vector<int16_t> samples; };
    // The samples include both ends of the 16-bit range, and 258, whose bytes 2 and 1 differ, so
    // swapped bytes would show.
    for (const Case& c : {Case{44100, 1, {0, 1, -1, 32767, -32768}}, Case{22050, 2, {100, -100, 258, -2}}}) {
        const auto w = EncodeWav(c.samples, c.rate, c.channels);
        // Fatal on a mismatch, because the reads below use fixed offsets into the buffer.
        ASSERT_EQ(w.size(), 44 + 2 * c.samples.size());
        EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
        // The RIFF size leaves out the first 8 bytes: five mono samples make a 54-byte file and a
        // size field of 46.
        EXPECT_EQ(u32(w, 4), w.size() - 8);
        EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(u32(w, 16), 16u);
        EXPECT_EQ(u16(w, 20), 1);
        EXPECT_EQ(u16(w, 22), c.channels);
        EXPECT_EQ(u32(w, 24), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(u32(w, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(u16(w, 32), c.channels * 2);
        EXPECT_EQ(u16(w, 34), 16);
        EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
        EXPECT_EQ(u32(w, 40), 2 * c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(static_cast<int16_t>(u16(w, 44 + 2 * i)), c.samples[i]);
    }
}

TEST(EncodeWav, SdlReadsTheBufferFromMemory) {
    const auto pcm = RenderSfx(Tone(Wave::Square, 440), 22050);
    auto wav = EncodeWav(pcm, 22050, 1);
    SDL_AudioSpec fmt;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // SDL reads straight from the vector without copying it, so wav must outlive the call. The
    // argument 1 makes SDL close the stream, even on failure.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &fmt, &buf, &len), nullptr)
        << SDL_GetError();
    EXPECT_EQ(fmt.freq, 22050);
    EXPECT_EQ(fmt.channels, 1);
    EXPECT_EQ(fmt.format, AUDIO_S16LSB);
    // The length must match before memcmp, which would otherwise read past the end of the shorter
    // buffer.
    ASSERT_EQ(len, pcm.size() * 2);
    EXPECT_EQ(std::memcmp(buf, wav.data() + 44, len), 0);
    SDL_FreeWAV(buf);
}

TEST(EncodeWav, RejectsBadShapes) {
    EXPECT_THROW(EncodeWav({1, 2, 3}, 44100, 2), std::invalid_argument);
    EXPECT_THROW(EncodeWav({1, 2}, 44100, 0), std::invalid_argument);
    EXPECT_THROW(EncodeWav({1, 2}, 0, 1), std::invalid_argument);
    // No samples at all is a valid shape and yields the bare header.
    EXPECT_EQ(EncodeWav({}, 44100, 2).size(), 44u);
}
