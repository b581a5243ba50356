#pragma once
// A small step sequencer for the game's music: a pattern of tracks rendered once into a stereo loop.
// The loop is exactly steps x step duration long and note tails run over into its start, so it
// repeats without a click.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace platform {

enum class VoiceKind { Synth, Kick, Snare, Hat };

bool ParseVoiceKind(const std::string& name, VoiceKind& out);

// A melodic voice. Times in seconds; sustain is a level 0..1.
struct Instrument {
    Wave wave = Wave::Square;
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.08f;
    float duty = 0.5f;           // square only
    float detune = 0.0f;         // cents; non-zero adds a second oscillator this far up
    float vibratoDepth = 0.0f;   // semitones, fades in over the first 0.2 s of a note
    float vibratoSpeed = 5.0f;   // Hz
    float lowPass = 0.0f;        // Hz, 0 = off
    float resonance = 0.0f;      // 0..0.95
    float filterEnv = 0.0f;      // octaves the cutoff opens at the envelope's peak
    float gate = 0.9f;           // fraction of the written note length that is held before release
};

// Drum voices are synthesised; decay (seconds) and tone (Hz) of 0 mean the voice's own default.
struct DrumVoice {
    float decay = 0.0f;
    float tone = 0.0f;
};

// One step of a track: a MIDI note (60 = C4), a rest, or a hold that lengthens the note before it.
// Drum tracks use hits with a velocity instead of notes.
struct Step {
    enum class Kind { Rest, Note, Hold } kind = Kind::Rest;
    int note = 0;
    float velocity = 1.0f;
};

struct Track {
    std::string name;
    VoiceKind kind = VoiceKind::Synth;
    Instrument instrument;
    DrumVoice drum;
    std::vector<Step> steps;  // repeated to fill the pattern; its length must divide the pattern's
    float volume = 0.7f;
    float pan = 0.0f;          // -1 left .. 1 right, constant power
    float echo = 0.0f;         // gain of each further echo, 0 = none
    int echoSteps = 3;         // delay between echoes; echoes alternate sides
};

struct Pattern {
    float bpm = 120.0f;
    int stepsPerBeat = 4;
    float swing = 0.0f;  // fraction of a step that every second step is late, 0..0.45
    int steps = 16;
    float volume = 0.8f;
    std::vector<Track> tracks;
};

// "C4" = 60, "A4" = 69, "D#5", "Bb3"; octaves 0..8. Returns false for anything else.
bool ParseNoteName(const std::string& name, int& midiNote);
float NoteFrequency(int midiNote);

double StepSeconds(const Pattern& pattern);
// Frames in the rendered loop: steps x step duration, rounded to the nearest frame.
size_t LoopFrames(const Pattern& pattern, int sampleRate);

// Interleaved stereo 16-bit PCM, LoopFrames() frames. Deterministic for a given pattern, rate and seed.
// Throws std::invalid_argument when a track's length does not divide the pattern or values are out of range.
std::vector<int16_t> RenderPattern(const Pattern& pattern, int sampleRate = 44100, uint32_t seed = 1);

// The same render in slices, for a main thread that must not stall on it (the web build has no
// worker threads): each Advance does whole notes and slices of the loop until the budget is
// spent. The result is bit-identical to RenderPattern's.
class PatternRender {
public:
    // Throws like RenderPattern.
    PatternRender(Pattern pattern, int sampleRate = 44100, uint32_t seed = 1);
    // Works for about `budgetSeconds` (at least one unit); true once the loop is complete.
    bool Advance(double budgetSeconds);
    bool done() const { return phase_ == Phase::Done; }
    std::vector<int16_t> Take();  // once done

private:
    enum class Phase { Notes, Echoes, Peak, Clip, Centre, Output, Done };
    void Work();
    void NextTrack();

    Pattern pattern_;
    int sampleRate_;
    uint32_t seed_;
    size_t loop_ = 0;
    Phase phase_ = Phase::Notes;
    size_t track_ = 0;
    int step_ = 0;
    int tap_ = 0;
    float gain_ = 0;
    size_t cursor_ = 0;
    float peak_ = 0, peak2_ = 0;
    double meanL_ = 0, meanR_ = 0;
    std::vector<float> left_, right_, voice_;
    std::vector<int16_t> out_;
};

}  // namespace platform
