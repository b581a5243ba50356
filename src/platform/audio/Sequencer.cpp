/*
 * Renders a note pattern into a stereo 16-bit loop. RenderPattern does it in one call, while
 * Advance spreads the same work over several calls until it returns true and Take hands over the
 * samples. The constructor validates the pattern and sizes the buffers. Work then sums a track's
 * notes into voice_, mixes that with its echoes into left_ and right_, and moves to the next
 * track; after the last one the mix is measured, clipped, centred and written out. Sound that runs
 * past the end wraps to the start, so the loop joins up.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/audio/Dsp.h"

namespace platform {

namespace {

constexpr float kPeak = 0.891f;  // -1 dBFS
constexpr double kMaxLoopSeconds = 120.0;

void Check(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(std::string("RenderPattern: ") + what);
}

void Validate(const Pattern& p) {
    Check(std::isfinite(p.bpm) && p.bpm >= 30.0f && p.bpm <= 300.0f, "bpm must be 30 to 300");
    Check(p.stepsPerBeat >= 1 && p.stepsPerBeat <= 16, "steps per beat must be 1 to 16");
    Check(std::isfinite(p.swing) && p.swing >= 0.0f && p.swing <= 0.45f, "swing must be 0 to 0.45");
    Check(p.steps >= 1, "a pattern needs at least one step");
    Check(std::isfinite(p.volume) && p.volume >= 0.0f && p.volume <= 1.0f, "volume must be 0 to 1");
    // Relies on the bpm and stepsPerBeat checks above, since StepSeconds divides by both. At 120
    // bpm and 4 steps per beat a step lasts 0.125 s, so 960 steps just fit.
    Check(p.steps * StepSeconds(p) <= kMaxLoopSeconds, "loop longer than two minutes");
    for (const Track& t : p.tracks) {
        Check(!t.steps.empty(), "a track has no steps");
        // A 4-step track repeats four times in a 16-step pattern; a partial repeat would break off
        // at the loop point.
        Check(p.steps % static_cast<int>(t.steps.size()) == 0, "a track's length does not divide the pattern");
        Check(std::isfinite(t.volume) && t.volume >= 0.0f && t.volume <= 2.0f, "track volume must be 0 to 2");
        Check(std::isfinite(t.pan) && t.pan >= -1.0f && t.pan <= 1.0f, "pan must be -1 to 1");
        Check(std::isfinite(t.echo) && t.echo >= 0.0f && t.echo <= 0.9f, "echo must be 0 to 0.9");
        Check(t.echoSteps >= 1, "echo steps must be at least 1");
    }
}

// One sample at phase ph in [0, 1), where dt is the phase increment. Saw and square are corrected
// at their jumps with PolyBlep; sine and triangle have no jumps, and noise ignores the phase.
float Osc(Wave wave, float ph, float dt, float duty, dsp::NoiseRng& rng) {
    switch (wave) {
        case Wave::Saw: return 2.0f * ph - 1.0f - dsp::PolyBlep(ph, dt);
        case Wave::Square: {
            // With duty 0.25 the levels are 1.5 for a quarter of the cycle and -0.5 for the rest,
            // which averages to 0.
            float x = (ph < duty ? 1.0f : -1.0f) + (1.0f - 2.0f * duty);  // zero mean: no thump under each note
            x += dsp::PolyBlep(ph, dt);
            // Phase measured from the falling edge at duty, so that the second correction lands
            // there: ph 0.25 with duty 0.25 wraps to 0.
            float t2 = ph + 1.0f - duty;
            if (t2 >= 1.0f) t2 -= 1.0f;
            return x - dsp::PolyBlep(t2, dt);
        }
        case Wave::Sine: return std::sin(2.0f * dsp::kPi * ph);
        case Wave::Triangle: return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph;
        case Wave::Noise: return rng.Bipolar();
    }
    return 0.0f;
}

std::vector<float> RenderSynthNote(const Instrument& in, int note, float velocity, double noteSeconds, float sr,
                                   size_t maxFrames, dsp::NoiseRng& rng) {
    // The lower limits keep the envelope divisions below from dividing by zero and soften the
    // start and end of a note.
    const float attack = std::max(in.attack, 0.002f);
    const float decay = std::max(in.decay, 0.001f);
    const float sustain = std::clamp(in.sustain, 0.0f, 1.0f);
    const float release = std::max(in.release, 0.005f);
    // The gate shortens the held part: 0.5 on a 0.25 s note holds it for 0.125 s, and the release
    // follows after that.
    const float held = std::max(0.01f, static_cast<float>(noteSeconds) * std::clamp(in.gate, 0.05f, 1.0f));
    const size_t frames = std::min(maxFrames, static_cast<size_t>(std::ceil((held + release) * sr)));
    const float f0 = NoteFrequency(note);
    const float duty = std::clamp(in.duty, 0.05f, 0.95f);
    // Detune is in cents: 1200 doubles the frequency.
    const float detuneRatio = std::exp2(in.detune / 1200.0f);

    std::vector<float> out(frames);
    dsp::LowPass lp;
    // The second oscillator starts a quarter cycle ahead, so the pair does not begin in step.
    float ph1 = 0.0f, ph2 = 0.25f, level = 0.0f;
    for (size_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / sr;
        float e;
        if (t < held) {
            if (t < attack) e = t / attack;
            else if (t < attack + decay) e = 1.0f - (1.0f - sustain) * (t - attack) / decay;
            else e = sustain;
            // Remembered so that a note released during its attack or decay fades from the level
            // it had reached, not from the sustain level.
            level = e;
        } else {
            e = std::max(0.0f, level * (1.0f - (t - held) / release));
        }
        float f = f0;
        if (in.vibratoDepth > 0.0f) {
            // Vibrato fades in over the first 0.2 s. The depth is in semitones, so 12 would swing
            // the pitch a full octave each way.
            float v = in.vibratoDepth * std::min(1.0f, t / 0.2f) * std::sin(2.0f * dsp::kPi * in.vibratoSpeed * t);
            f *= std::exp2(v / 12.0f);
        }
        // At most half a cycle per sample, so a single subtraction is enough to wrap the phase.
        const float dt1 = std::min(f / sr, 0.5f);
        float x = Osc(in.wave, ph1, dt1, duty, rng);
        ph1 += dt1;
        if (ph1 >= 1.0f) ph1 -= 1.0f;
        if (in.detune != 0.0f) {
            const float dt2 = std::min(f * detuneRatio / sr, 0.5f);
            x = 0.5f * (x + Osc(in.wave, ph2, dt2, duty, rng));
            ph2 += dt2;
            if (ph2 >= 1.0f) ph2 -= 1.0f;
        }
        // The envelope moves the cutoff in octaves: filterEnv 2 at full level opens it to four
        // times lowPass. A lowPass of 0 bypasses the filter.
        if (in.lowPass > 0.0f) x = lp.Process(x, in.lowPass * std::exp2(in.filterEnv * e), in.resonance, sr);
        out[n] = x * e * velocity;
    }
    return out;
}

std::vector<float> RenderDrum(VoiceKind kind, const DrumVoice& d, float velocity, float sr, size_t maxFrames,
                              dsp::NoiseRng& rng) {
    // Length in multiples of the decay time. After five of them the level is about 0.7 percent, so
    // a default snare lasts 5 * 0.11 = 0.55 s.
    float decay = 0, tone = 0, lengthFactor = 5.0f;
    switch (kind) {
        case VoiceKind::Kick: decay = 0.22f; tone = 48.0f; break;
        case VoiceKind::Snare: decay = 0.11f; tone = 190.0f; break;
        case VoiceKind::Hat: decay = 0.028f; tone = 7000.0f; lengthFactor = 6.0f; break;
        case VoiceKind::Synth: return {};
    }
    // Zero or negative values in the pattern keep the defaults of the drum kind.
    if (d.decay > 0.0f) decay = d.decay;
    if (d.tone > 0.0f) tone = d.tone;
    const size_t frames = std::min(maxFrames, static_cast<size_t>(std::ceil(decay * lengthFactor * sr)));
    std::vector<float> out(frames);
    dsp::HighPass hp1, hp2;
    float ph = 0.0f;
    for (size_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / sr;
        float x = 0.0f;
        if (kind == VoiceKind::Kick) {
            // A sine whose pitch drops fast from about four times the tone: the thump and the click in one.
            const float f = tone * (1.0f + 3.0f * std::exp(-t / 0.03f));
            x = std::tanh(1.6f * std::sin(2.0f * dsp::kPi * ph)) * std::exp(-t / decay);
            // The phase is accumulated from the current pitch; computing it as pitch times t would
            // distort the sweep as the pitch falls.
            ph += f / sr;
            if (ph >= 1.0f) ph -= 1.0f;
        } else if (kind == VoiceKind::Snare) {
            const float body = std::sin(2.0f * dsp::kPi * ph) * std::exp(-t / 0.045f) * 0.6f;
            ph += tone / sr;
            if (ph >= 1.0f) ph -= 1.0f;
            const float rattle = hp1.Process(rng.Bipolar(), 1800.0f, sr) * std::exp(-t / decay);
            x = body + rattle;
        } else {
            const float n1 = hp1.Process(rng.Bipolar(), tone, sr);
            // Two high-passes in series cut the lows more steeply than one.
            x = hp2.Process(n1, tone, sr) * std::exp(-t / decay) * 1.4f;
        }
        out[n] = x * velocity;
    }
    // The exponential tail is cut where it is inaudible; a short ramp keeps the cut from clicking.
    const size_t ramp = std::min(frames, static_cast<size_t>(0.004f * sr));
    // Runs backwards from the end, and i = 0 makes the last sample exactly 0. At 44100 Hz the ramp
    // covers 176 frames.
    for (size_t i = 0; i < ramp; ++i) out[frames - 1 - i] *= static_cast<float>(i) / ramp;
    return out;
}

// Equal-power panning: the squares of both gains add up to 1. Pan 0 gives about 0.707 on each
// side, pan -1 gives 1 on the left and 0 on the right.
void PanGains(float pan, float& l, float& r) {
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * dsp::kPi;
    l = std::cos(a);
    r = std::sin(a);
}

}  // namespace

bool ParseVoiceKind(const std::string& name, VoiceKind& out) {
    if (name == "synth") out = VoiceKind::Synth;
    else if (name == "kick") out = VoiceKind::Kick;
    else if (name == "snare") out = VoiceKind::Snare;
    else if (name == "hat") out = VoiceKind::Hat;
    else return false;
    return true;
}

// Accepts a letter in either case, an optional # or lower-case b, and one octave digit from 0 to
// 8. C4 gives (4 + 1) * 12 + 0 = 60 and Bb3 gives 48 + 10 = 58. On failure midiNote is left
// untouched.
bool ParseNoteName(const std::string& name, int& midiNote) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    if (i != name.size() - 1 || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const int octave = name[i] - '0';
    if (octave > 8) return false;
    midiNote = (octave + 1) * 12 + semitone;
    return true;
}

// Note 69 is A4 at 440 Hz, and 12 notes up doubles the frequency.
float NoteFrequency(int midiNote) { return 440.0f * std::exp2((midiNote - 69) / 12.0f); }

double StepSeconds(const Pattern& pattern) { return 60.0 / pattern.bpm / pattern.stepsPerBeat; }

// Rounded once for the whole loop, so step rounding does not add up: 16 steps of 0.125 s at 44100
// Hz give 88200 frames.
size_t LoopFrames(const Pattern& pattern, int sampleRate) {
    return static_cast<size_t>(std::llround(pattern.steps * StepSeconds(pattern) * sampleRate));
}

std::vector<int16_t> RenderPattern(const Pattern& pattern, int sampleRate, uint32_t seed) {
    PatternRender render(pattern, sampleRate, seed);
    while (!render.Advance(1e9)) {
    }
    return render.Take();
}

PatternRender::PatternRender(Pattern pattern, int sampleRate, uint32_t seed)
    : pattern_(std::move(pattern)), sampleRate_(sampleRate), seed_(seed) {
    if (sampleRate < 8000 || sampleRate > 192000) throw std::invalid_argument("RenderPattern: sample rate out of range");
    // Must come before LoopFrames, which divides by values checked here.
    Validate(pattern_);
    loop_ = LoopFrames(pattern_, sampleRate);
    left_.assign(loop_, 0.0f);
    right_.assign(loop_, 0.0f);
    voice_.assign(loop_, 0.0f);
    // Without tracks the Peak pass finds silence and ends the render with a buffer of zeros.
    phase_ = pattern_.tracks.empty() ? Phase::Peak : Phase::Notes;
}

// The clock is read after each unit of work, so a call makes progress even with a budget of 0 and
// can overrun by one unit. Once done, further calls return true at once.
bool PatternRender::Advance(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (phase_ != Phase::Done) {
        Work();
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
    }
    return phase_ == Phase::Done;
}

// Moves the samples out, so call it once, after Advance has returned true.
std::vector<int16_t> PatternRender::Take() { return std::move(out_); }

// One unit of work: a note, or up to kSlice frames of a pass over the loop. The arithmetic and
// its order are those of a render in one go, so the loop comes out the same to the bit.
void PatternRender::Work() {
    constexpr size_t kSlice = 16384;
    const float sr = static_cast<float>(sampleRate_);
    const double stepSec = StepSeconds(pattern_);
    const size_t from = cursor_, to = std::min(loop_, cursor_ + kSlice);
    switch (phase_) {
    case Phase::Notes: {
        const Track& track = pattern_.tracks[track_];
        const size_t n = track.steps.size();
        const int s = step_;
        const Step& step = track.steps[static_cast<size_t>(s) % n];
        if (step.kind == Step::Kind::Note) {
            // Counts the Hold steps after the note, reading past the pattern end into its start.
            // The cap stops a track with one note and otherwise only holds from counting forever.
            int len = 1;
            while (len < pattern_.steps && track.steps[static_cast<size_t>(s + len) % n].kind == Step::Kind::Hold) ++len;
            // Swing delays the odd steps: 0.2 with a step of 0.125 s makes them 25 ms late.
            const double start = s * stepSec + ((s % 2 == 1) ? pattern_.swing * stepSec : 0.0);
            const size_t startFrame = static_cast<size_t>(std::llround(start * sr)) % loop_;
            // Each note has its own noise stream so one edit does not reshuffle every later hit.
            dsp::NoiseRng rng(seed_ ^ static_cast<uint32_t>(track_ * 7919u + static_cast<uint32_t>(s) * 104729u));
            const std::vector<float> sound =
                track.kind == VoiceKind::Synth
                    ? RenderSynthNote(track.instrument, step.note, step.velocity, len * stepSec, sr, loop_, rng)
                    : RenderDrum(track.kind, track.drum, step.velocity, sr, loop_, rng);
            // The sound is at most loop_ frames long, so a note wraps around without overlapping
            // itself.
            for (size_t i = 0; i < sound.size(); ++i) voice_[(startFrame + i) % loop_] += sound[i];
        }
        if (++step_ == pattern_.steps) {
            phase_ = Phase::Echoes;
            tap_ = 0;
            gain_ = track.volume;
            cursor_ = 0;
        }
        return;
    }
    case Phase::Echoes: {
        // Echoes are shifted copies around the loop, so they wrap like every other tail.
        const Track& track = pattern_.tracks[track_];
        const size_t echoFrames = static_cast<size_t>(std::llround(track.echoSteps * stepSec * sr)) % loop_;
        // Stops after the dry copy and seven echoes, or once the gain is down to 2 percent of the
        // track volume. With echo 0.5 that leaves the dry copy and five echoes. A volume of 0
        // skips the mix entirely.
        if (tap_ >= 8 || !(gain_ > 0.02f * track.volume)) {
            NextTrack();
            return;
        }
        const float side = track.pan >= 0.0f ? 1.0f : -1.0f;
        // Tap 0 is the dry sound at its own pan. Echoes alternate sides, starting opposite the
        // track: pan 0.3 gives -0.6, then 0.6.
        const float pan = tap_ == 0 ? track.pan : (tap_ % 2 == 1 ? -0.6f * side : 0.6f * side);
        float gl, gr;
        PanGains(pan, gl, gr);
        const size_t offset = (echoFrames * static_cast<size_t>(tap_)) % loop_;
        for (size_t i = from; i < to; ++i) {
            const size_t j = (i + offset) % loop_;
            left_[j] += voice_[i] * gain_ * gl;
            right_[j] += voice_[i] * gain_ * gr;
        }
        cursor_ = to;
        // An unfinished pass keeps tap_ and gain_, so the next unit continues the same copy from
        // cursor_.
        if (cursor_ < loop_) return;
        cursor_ = 0;
        // An echo delay that is a multiple of the loop length would only stack copies on the dry
        // sound.
        if (track.echo <= 0.0f || echoFrames == 0) {
            NextTrack();
            return;
        }
        gain_ *= track.echo;
        ++tap_;
        return;
    }
    case Phase::Peak:
        for (size_t i = from; i < to; ++i) peak_ = std::max({peak_, std::fabs(left_[i]), std::fabs(right_[i])});
        if ((cursor_ = to) < loop_) return;
        cursor_ = 0;
        // Filled with zeros before the silence test, so a silent pattern still yields a buffer of
        // full length.
        out_.assign(loop_ * 2, 0);
        phase_ = peak_ <= 1e-9f ? Phase::Done : Phase::Clip;
        return;
    case Phase::Clip:
        // Mean removal rather than a high-pass filter: a filter's start-up would differ at the loop point.
        for (size_t i = from; i < to; ++i) {
            // Dividing by the peak brings the loudest sample to 1 in magnitude, the level SoftClip
            // preserves.
            left_[i] = dsp::SoftClip(left_[i] / peak_);
            right_[i] = dsp::SoftClip(right_[i] / peak_);
            meanL_ += left_[i];
            meanR_ += right_[i];
        }
        if ((cursor_ = to) < loop_) return;
        cursor_ = 0;
        // The mean needs the sums over the whole loop, which is why subtracting it is a separate
        // phase.
        meanL_ /= loop_;
        meanR_ /= loop_;
        phase_ = Phase::Centre;
        return;
    case Phase::Centre:
        for (size_t i = from; i < to; ++i) {
            left_[i] -= static_cast<float>(meanL_);
            right_[i] -= static_cast<float>(meanR_);
            // Measured again because clipping and centring have changed the peak.
            peak2_ = std::max({peak2_, std::fabs(left_[i]), std::fabs(right_[i])});
        }
        if ((cursor_ = to) < loop_) return;
        cursor_ = 0;
        phase_ = Phase::Output;
        return;
    case Phase::Output: {
        // At volume 1 the loudest sample lands on 0.891 * 32767, about 29195. The lower limit
        // avoids dividing by zero.
        const float gain = kPeak * pattern_.volume / std::max(peak2_, 1e-9f);
        for (size_t i = from; i < to; ++i) {
            out_[2 * i] = dsp::ToPcm16(left_[i] * gain);
            out_[2 * i + 1] = dsp::ToPcm16(right_[i] * gain);
        }
        if ((cursor_ = to) < loop_) return;
        phase_ = Phase::Done;
        // Releases the working buffers; only out_ is still needed.
        left_ = {};
        right_ = {};
        voice_ = {};
        return;
    }
    case Phase::Done: return;
    }
}

// Resets the per-track position. voice_ is shared by the tracks and must be cleared, or the
// previous track's notes would be mixed in again.
void PatternRender::NextTrack() {
    cursor_ = 0;
    step_ = 0;
    if (++track_ < pattern_.tracks.size()) {
        phase_ = Phase::Notes;
        std::fill(voice_.begin(), voice_.end(), 0.0f);
    } else {
        phase_ = Phase::Peak;
    }
}

}  // namespace platform
