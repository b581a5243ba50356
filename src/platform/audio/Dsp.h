#pragma once
// Small building blocks shared by the effect synthesiser and the music sequencer.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::dsp {

constexpr float kPi = 3.14159265358979f;

// xorshift32: our own so that noise is identical on every platform and library version.
class NoiseRng {
public:
    explicit NoiseRng(uint32_t seed) : state_(seed * 2654435761u ^ 0x9e3779b9u) {
        if (state_ == 0) state_ = 0x6d2b79f5u;
    }
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Bipolar() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

private:
    uint32_t state_;
};

// Two-pole state-variable low-pass (trapezoidal form): stays stable while the cutoff sweeps.
class LowPass {
public:
    float Process(float x, float cutoffHz, float resonance, float sampleRate) {
        float fc = std::clamp(cutoffHz, 10.0f, 0.45f * sampleRate);
        float g = std::tan(kPi * fc / sampleRate);
        float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        float a1 = 1.0f / (1.0f + g * (g + k));
        float a2 = g * a1;
        float a3 = g * a2;
        float v3 = x - ic2_;
        float v1 = a1 * ic1_ + a2 * v3;
        float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return v2;
    }

private:
    float ic1_ = 0, ic2_ = 0;
};

// One-pole high-pass.
class HighPass {
public:
    float Process(float x, float cutoffHz, float sampleRate) {
        float rc = 1.0f / (2.0f * kPi * std::max(cutoffHz, 1.0f));
        float a = rc / (rc + 1.0f / sampleRate);
        y_ = a * (y_ + x - x_);
        x_ = x;
        return y_;
    }

private:
    float x_ = 0, y_ = 0;
};

// Band-limiting correction at a waveform step; t is the phase in [0, 1), dt the phase increment.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Soft clip that keeps +-1 at +-1 and rounds off the loudest peaks.
inline float SoftClip(float x) {
    constexpr float kDrive = 1.2f;
    static const float kNorm = 1.0f / std::tanh(kDrive);
    return std::tanh(kDrive * x) * kNorm;
}

inline int16_t ToPcm16(float x) {
    float s = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(s));
}

}  // namespace platform::dsp
