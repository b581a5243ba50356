/*
 * Turns a set of effect parameters into mono 16-bit samples and packs such samples into a WAV
 * image in memory. RenderSfx first cleans the parameters, then runs one loop in which oscillator
 * and filters work at four times the output rate while envelope, phaser and sweeps move once per
 * output sample. A second stage then clips, centres, fades and scales, and it needs the finished
 * buffer because its gains come from measured peaks. Nothing is kept between calls, and the random
 * numbers depend on the seed alone.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/audio/Dsp.h"

namespace platform {

namespace {

constexpr int kOversample = 4;  // oscillator and filters run faster than the output to keep aliasing down
constexpr float kPeak = 0.891f; // -1 dBFS
// Fade lengths in seconds; at 44100 Hz they come to 44 and 220 samples.
constexpr float kFadeIn = 0.001f;
constexpr float kFadeOut = 0.005f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Content is validated by the loader; this only keeps hand-made params from producing garbage.
SfxParams Sanitised(const SfxParams& in) {
    // Finite has to run inside each clamp: std::clamp lets NaN through because comparisons with it
    // are false. An infinite value also becomes the fallback, not the nearest limit.
    SfxParams p = in;
    p.attack = std::clamp(Finite(p.attack, 0), 0.0f, 10.0f);
    p.sustain = std::clamp(Finite(p.sustain, 0), 0.0f, 10.0f);
    p.decay = std::clamp(Finite(p.decay, 0), 0.0f, 10.0f);
    p.punch = std::clamp(Finite(p.punch, 0), 0.0f, 4.0f);
    p.baseFreq = std::clamp(Finite(p.baseFreq, 440), 20.0f, 20000.0f);
    p.freqLimit = std::clamp(Finite(p.freqLimit, 0), 20.0f, 20000.0f);
    p.freqSlide = std::clamp(Finite(p.freqSlide, 0), -100.0f, 100.0f);
    p.deltaSlide = std::clamp(Finite(p.deltaSlide, 0), -1000.0f, 1000.0f);
    p.vibratoDepth = std::clamp(Finite(p.vibratoDepth, 0), 0.0f, 1.0f);
    p.vibratoSpeed = std::clamp(Finite(p.vibratoSpeed, 0), 0.0f, 100.0f);
    p.duty = std::clamp(Finite(p.duty, 0.5f), 0.0f, 1.0f);
    p.dutySweep = std::clamp(Finite(p.dutySweep, 0), -100.0f, 100.0f);
    p.arpMult = std::clamp(Finite(p.arpMult, 1), 0.0625f, 16.0f);
    p.arpTime = std::clamp(Finite(p.arpTime, 0), 0.0f, 10.0f);
    // Zero has to survive the clamp for both filters, since the render loop reads it as "off".
    p.lowPass = std::clamp(Finite(p.lowPass, 0), 0.0f, 22050.0f);
    p.lowPassSweep = std::clamp(Finite(p.lowPassSweep, 0), -100.0f, 100.0f);
    p.lowPassResonance = std::clamp(Finite(p.lowPassResonance, 0), 0.0f, 0.95f);
    p.highPass = std::clamp(Finite(p.highPass, 0), 0.0f, 22050.0f);
    p.highPassSweep = std::clamp(Finite(p.highPassSweep, 0), -100.0f, 100.0f);
    p.repeat = std::clamp(Finite(p.repeat, 0), 0.0f, 10.0f);
    p.phaserOffset = std::clamp(Finite(p.phaserOffset, 0), -0.02f, 0.02f);
    p.phaserSweep = std::clamp(Finite(p.phaserSweep, 0), -1.0f, 1.0f);
    p.volume = std::clamp(Finite(p.volume, 0.5f), 0.0f, 1.0f);
    return p;
}

float Envelope(const SfxParams& p, float t) {
    if (t < p.attack) return t / p.attack;
    t -= p.attack;
    if (t < p.sustain) return 1.0f + p.punch * (1.0f - t / p.sustain);
    t -= p.sustain;
    if (p.decay <= 0.0f || t >= p.decay) return 0.0f;
    float x = 1.0f - t / p.decay;
    return x * x;  // quadratic fall sounds closer to a natural decay than a straight line
}

}  // namespace

// The match is case-sensitive, and out keeps its old value when no name fits.
bool ParseWave(const std::string& name, Wave& out) {
    static const std::pair<const char*, Wave> kNames[] = {
        {"square", Wave::Square}, {"saw", Wave::Saw},           {"sine", Wave::Sine},
        {"noise", Wave::Noise},   {"triangle", Wave::Triangle},
    };
    for (const auto& [n, w] : kNames) {
        if (name == n) {
            out = w;
            return true;
        }
    }
    return false;
}

const char* WaveName(Wave wave) {
    switch (wave) {
        case Wave::Square: return "square";
        case Wave::Saw: return "saw";
        case Wave::Sine: return "sine";
        case Wave::Noise: return "noise";
        case Wave::Triangle: return "triangle";
    }
    return "?";
}

// Each stage may last 10 s, so three long ones could add up to 30 s; the total is cut at 10 and
// the tail is then lost.
float SfxDuration(const SfxParams& params) {
    SfxParams p = Sanitised(params);
    return std::clamp(p.attack + p.sustain + p.decay, 0.01f, 10.0f);
}

std::vector<int16_t> RenderSfx(const SfxParams& params, int sampleRate, uint32_t seed) {
    if (sampleRate < 8000 || sampleRate > 192000) throw std::invalid_argument("RenderSfx: sample rate out of range");
    const SfxParams p = Sanitised(params);
    const float sr = static_cast<float>(sampleRate);
    const float srOs = sr * kOversample;
    // The duration is at least 0.01 s and the rate at least 8000, so count is never zero and the
    // mean below can divide by it. The default parameters last 0.2 s, which is 8820 samples at
    // 44100 Hz.
    const size_t count = static_cast<size_t>(std::lround(SfxDuration(p) * sr));

    std::vector<float> buf(count);
    dsp::NoiseRng rng(seed);
    std::array<float, 32> noise{};
    // The order of draws is part of the result: this table comes first, then one new table per
    // noise cycle.
    for (float& n : noise) n = rng.Bipolar();

    dsp::LowPass lp;
    dsp::HighPass hp;
    std::vector<float> phaserBuf(1024, 0.0f);  // 23 ms at 44.1 kHz: enough for the largest offset we allow

    double phase = 0.0;
    float freq = 0, slide = 0, duty = 0, lpCut = p.lowPass, hpCut = p.highPass, phaser = p.phaserOffset;
    bool arpDone = false;
    float sinceReset = 0.0f;
    // Restarts pitch, slide, duty and arpeggio only. Phase is left alone so the waveform does not
    // jump, and filter cutoffs and phaser delay carry on sweeping.
    auto reset = [&] {
        freq = p.baseFreq;
        slide = p.freqSlide;
        duty = p.duty;
        arpDone = false;
        sinceReset = 0.0f;
    };
    reset();
    const float fMin = std::max(p.freqLimit, 20.0f);
    const float fMax = std::min(20000.0f, 0.45f * srOs);
    const float dt = 1.0f / sr;

    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The repeat is tested before the arpeggio, so an arpTime equal to or longer than the
        // repeat never takes effect.
        if (p.repeat > 0.0f && sinceReset >= p.repeat) reset();
        if (p.arpTime > 0.0f && !arpDone && sinceReset >= p.arpTime) {
            freq *= p.arpMult;
            arpDone = true;
        }
        float f = freq;
        // Vibrato bends a copy, so it never builds up in freq, and it follows t, so a repeat does
        // not restart it.
        if (p.vibratoDepth > 0.0f) f *= 1.0f + p.vibratoDepth * std::sin(2.0f * dsp::kPi * p.vibratoSpeed * t);
        f = std::clamp(f, fMin, fMax);
        // Only the value used is limited, so the pulse never vanishes; the swept duty itself runs
        // on beyond these limits.
        const float d = std::clamp(duty, 0.02f, 0.98f);

        float acc = 0.0f;
        for (int k = 0; k < kOversample; ++k) {
            phase += f / srOs;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                // Fresh values each cycle keep the noise from turning into a tone. The pitch sets
                // its speed: 440 Hz steps through 32 values per cycle, or 14080 per second.
                if (p.wave == Wave::Noise)
                    for (float& n : noise) n = rng.Bipolar();
            }
            const float ph = static_cast<float>(phase);
            float x = 0.0f;
            switch (p.wave) {
                case Wave::Square: x = ph < d ? 1.0f - d : -d; break;  // zero mean at any duty
                case Wave::Saw: x = 1.0f - 2.0f * ph; break;
                case Wave::Sine: x = std::sin(2.0f * dsp::kPi * ph); break;
                // A phase just below 1 can round up to 1.0f, which would give index 32; the mask
                // brings it back to 0.
                case Wave::Noise: x = noise[static_cast<size_t>(ph * 32.0f) & 31]; break;
                case Wave::Triangle: x = ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph; break;
            }
            // The parameter switches the filter, not the swept cutoff, so a sweep with lowPass 0
            // does nothing.
            if (p.lowPass > 0.0f) x = lp.Process(x, lpCut, p.lowPassResonance, srOs);
            if (p.highPass > 0.0f) x = hp.Process(x, hpCut, srOs);
            acc += x;
        }
        float x = acc / kOversample;

        if (p.phaserOffset != 0.0f || p.phaserSweep != 0.0f) {
            // The sample is stored before the read, so a lag of 0 adds the sample to itself. The
            // mask needs a buffer of exactly 1024 and also handles i smaller than lag, which reads
            // the initial zeros. An offset of 0.005 s at 44100 Hz is a lag of 220 samples.
            phaserBuf[i & 1023] = x;
            int lag = std::clamp(static_cast<int>(std::fabs(phaser) * sr), 0, 1023);
            x += phaserBuf[(i - static_cast<size_t>(lag)) & 1023];
            phaser += p.phaserSweep * dt;
        }
        buf[i] = x * Envelope(p, t);

        // Control-rate updates, once per output sample.
        freq *= std::exp2(slide * dt);
        slide += p.deltaSlide * dt;
        duty += p.dutySweep * dt;
        lpCut = std::clamp(lpCut * std::exp2(p.lowPassSweep * dt), 10.0f, 22050.0f);
        hpCut = std::clamp(hpCut * std::exp2(p.highPassSweep * dt), 1.0f, 22050.0f);
        // Limiting the stored pitch keeps a long slide from running far past the edge, so a slide
        // that turns round is heard at once.
        freq = std::clamp(freq, fMin, fMax);
        sinceReset += dt;
    }

    std::vector<int16_t> out(count, 0);
    float peak = 0.0f;
    for (float x : buf) peak = std::max(peak, std::fabs(x));
    // A silent buffer stays all zeros; dividing by its peak would not work.
    if (peak <= 1e-9f) return out;
    // The clip runs before the DC blocker: rounding off an uneven pulse's peaks shifts its mean.
    // The blocker's own settling leaves a little; the mean subtraction takes the rest (the fades follow).
    dsp::HighPass dc;
    double mean = 0.0;
    for (float& x : buf) {
        x = dc.Process(dsp::SoftClip(x / peak), 10.0f, sr);
        mean += x;
    }
    mean /= static_cast<double>(count);
    float peak2 = 0.0f;
    // The peak is measured again because clipping, filtering and centring have all changed it.
    for (float& x : buf) {
        x -= static_cast<float>(mean);
        peak2 = std::max(peak2, std::fabs(x));
    }

    const size_t fadeIn = std::min(count, static_cast<size_t>(kFadeIn * sr));
    const size_t fadeOut = std::min(count, static_cast<size_t>(kFadeOut * sr));
    // Both ramps begin at factor 0, so the very first and last samples are silent. They only lower
    // levels, so peak2 remains an upper limit.
    for (size_t i = 0; i < fadeIn; ++i) buf[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut; ++i) buf[count - 1 - i] *= static_cast<float>(i) / fadeOut;

    const float gain = kPeak * p.volume / std::max(peak2, 1e-9f);
    for (size_t i = 0; i < count; ++i) out[i] = dsp::ToPcm16(buf[i] * gain);
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    if (sampleRate <= 0) throw std::invalid_argument("EncodeWav: sample rate must be positive");
    if (channels < 1 || channels > 8) throw std::invalid_argument("EncodeWav: channels must be 1 to 8");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("EncodeWav: sample count is not a whole number of frames");
    const uint64_t dataBytes = samples.size() * 2ull;
    // The RIFF size field has 32 bits and must hold the data plus 36 header bytes.
    if (dataBytes > 0xFFFFFFFFull - 36) throw std::invalid_argument("EncodeWav: too many samples for a WAVE file");

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // Copies exactly four characters without a terminator, hence the space in "fmt ".
    auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    tag("RIFF");
    // Counts everything after this field: 100 samples give 200 data bytes, 236 here and a file of
    // 244.
    u32(static_cast<uint32_t>(36 + dataBytes));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 176400 and 4 for 44100 Hz stereo.
    u32(static_cast<uint32_t>(sampleRate) * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(static_cast<uint32_t>(dataBytes));
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));  // little-endian regardless of host
    return out;
}

}  // namespace platform
