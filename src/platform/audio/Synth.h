#pragma once
// Sound effects made from a handful of numbers, rendered once at load time into PCM buffers.
// Units are physical (seconds, Hz, octaves per second) so that content files read naturally.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class Wave { Square, Saw, Sine, Noise, Triangle };

// Parses "square", "saw", "sine", "noise", "triangle"; returns false for anything else.
bool ParseWave(const std::string& name, Wave& out);
const char* WaveName(Wave wave);

struct SfxParams {
    Wave wave = Wave::Square;

    // Envelope, seconds. Punch lifts the start of the sustain by that fraction and falls back to 1.
    float attack = 0.0f;
    float sustain = 0.05f;
    float punch = 0.0f;
    float decay = 0.15f;

    // Pitch. Slides are in octaves per second (negative falls); delta slide changes the slide per second.
    float baseFreq = 440.0f;
    float freqLimit = 0.0f;  // the pitch never slides below this, Hz (0 = 20 Hz)
    float freqSlide = 0.0f;
    float deltaSlide = 0.0f;

    // Vibrato: depth as a fraction of the pitch, speed in Hz.
    float vibratoDepth = 0.0f;
    float vibratoSpeed = 6.0f;

    // Square wave pulse width (0..1) and its change per second.
    float duty = 0.5f;
    float dutySweep = 0.0f;

    // Arpeggio: after arpTime seconds the pitch is multiplied by arpMult once (arpTime 0 = off).
    float arpMult = 1.0f;
    float arpTime = 0.0f;

    // Filters, Hz (0 = off); sweeps in octaves per second; resonance 0..0.95.
    float lowPass = 0.0f;
    float lowPassSweep = 0.0f;
    float lowPassResonance = 0.0f;
    float highPass = 0.0f;
    float highPassSweep = 0.0f;

    // Every repeat seconds pitch, slide, duty and arpeggio start over (0 = off); the envelope runs on.
    float repeat = 0.0f;

    // Phaser: the signal plus a copy delayed by phaserOffset seconds; the delay moves by phaserSweep per second.
    float phaserOffset = 0.0f;
    float phaserSweep = 0.0f;

    // Output peak as a fraction of the loudest level we allow (which stays below full scale).
    float volume = 0.5f;
};

// Length of the rendered effect: attack + sustain + decay (at least 10 ms, at most 10 s).
float SfxDuration(const SfxParams& params);

// Mono 16-bit PCM. Same params, rate and seed always give the same samples.
// Soft-clipped, peak-normalised to volume x -1 dBFS, DC removed, 1 ms fade in and 5 ms fade out.
std::vector<int16_t> RenderSfx(const SfxParams& params, int sampleRate = 44100, uint32_t seed = 1);

// A RIFF WAVE file of 16-bit PCM in memory; samples are interleaved when channels > 1.
// Throws std::invalid_argument for a bad rate or channel count, or samples not a whole number of frames.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels);

}  // namespace platform
