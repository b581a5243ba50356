/*
 * Builds small patterns from hand-written steps, renders them to interleaved 16-bit stereo, and
 * judges the samples by energy, peak, zero crossings and length. The helpers nest: notes, rests
 * and holds form a step list, the list becomes a sine track, and the track becomes a one-track
 * pattern that a test may alter before rendering. Left samples sit at even indices and right ones
 * at odd, so measurements of one channel pass a stride of 2 and count in frames. The last test
 * renders one pattern whole and in slices, and demands identical samples.
 */
#include "platform/audio/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioTestUtil.h"

using namespace platform;
using namespace audiotest;

namespace {

// A name that fails to parse is reported here but does not stop the test, because the expectation
// is non-fatal and the step is still returned.
Step Note(const char* name) {
    Step s;
    s.kind = Step::Kind::Note;
    EXPECT_TRUE(ParseNoteName(name, s.note)) << name;
    return s;
}
// Relies on a default-constructed Step being a rest; changing that default would change the
// patterns built here.
Step Rest() { return Step{}; }
Step Hold() {
    Step s;
    s.kind = Step::Kind::Hold;
    return s;
}

// The 50 ms release is shorter than the 125 ms step at 120 bpm, so a note's tail dies within the
// step that follows it.
Track SineTrack(std::vector<Step> steps) {
    Track t;
    t.name = "t";
    t.instrument.wave = Wave::Sine;
    t.instrument.release = 0.05f;
    t.steps = std::move(steps);
    return t;
}

// The loop length is separate from the length of the track's own list, which must divide it: a
// list of 3 is refused in a loop of 8 but accepted in one of 9.
Pattern OneTrack(Track t, int steps, float bpm = 120) {
    Pattern p;
    p.bpm = bpm;
    p.steps = steps;
    p.tracks.push_back(std::move(t));
    return p;
}

// Walks one channel of the interleaved buffer and returns a frame index, hence the division by 2.
// If nothing exceeds the threshold it returns the sample count, which lies beyond the last frame.
size_t FirstSound(const std::vector<int16_t>& s, size_t channel, int threshold) {
    for (size_t i = channel; i < s.size(); i += 2)
        if (std::abs(s[i]) > threshold) return i / 2;
    return s.size();
}

}  // namespace

// The number is 12 x (octave + 1) plus the semitone above C: Bb3 gives 12 x 4 + 10 = 58.
TEST(Sequencer, NoteNames) {
    struct Case { const char* name; int midi; };
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"D#5", 75}, Case{"Bb3", 58}, Case{"C0", 12},
                          Case{"B8", 119}, Case{"g#2", 44}}) {
        // Starts at -1, which no case expects, so a parser that reports success without writing
        // the number is caught.
        int m = -1;
        EXPECT_TRUE(ParseNoteName(c.name, m)) << c.name;
        EXPECT_EQ(m, c.midi) << c.name;
    }
    for (const char* bad : {"", "-", "H4", "C", "C#", "C9", "4C", "C#b4", "C-1", "C44", "Cx4"}) {
        int m = 0;
        EXPECT_FALSE(ParseNoteName(bad, m)) << bad;
    }
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
    EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
}

// Rounding happens once, on the whole loop. At 124 bpm, 256 steps make 1365677.4 frames, so
// 1365677; rounding each step to 5335 first would give 1365760, 83 frames too many.
TEST(Sequencer, LoopIsExactlyStepsTimesStepDuration) {
    struct Case { float bpm; int perBeat, steps, rate; };
    for (const Case& c : {Case{124, 4, 256, 44100}, Case{88, 4, 128, 44100}, Case{117, 3, 48, 48000}, Case{60, 1, 1, 22050}}) {
        Pattern p = OneTrack(SineTrack({Note("A3")}), c.steps, c.bpm);
        p.stepsPerBeat = c.perBeat;
        const double exact = c.steps * 60.0 / c.bpm / c.perBeat * c.rate;
        EXPECT_EQ(LoopFrames(p, c.rate), static_cast<size_t>(std::llround(exact)));
        EXPECT_EQ(RenderPattern(p, c.rate).size(), 2 * LoopFrames(p, c.rate));
    }
}

TEST(Sequencer, DeterministicAndSeeded) {
    Track hat;
    hat.name = "hat";
    hat.kind = VoiceKind::Hat;
    hat.steps = {Note("C4"), Rest()};
    Pattern p = OneTrack(hat, 8);
    p.tracks.push_back(SineTrack({Note("E4"), Hold(), Rest(), Rest()}));
    EXPECT_EQ(RenderPattern(p, 44100, 3), RenderPattern(p, 44100, 3));
    // Only the seed differs between these two renders, so any difference in the samples comes from
    // it.
    EXPECT_NE(RenderPattern(p, 44100, 3), RenderPattern(p, 44100, 4));
}

TEST(Sequencer, TailsWrapAroundSoTheLoopPointIsSeamless) {
    // The note on the last step rings past the loop's end: its tail must reappear at the start.
    Track t = SineTrack({Rest(), Rest(), Rest(), Note("A4")});
    // The release outlasts two 125 ms steps, so it cannot finish before the loop ends.
    t.instrument.release = 0.3f;
    const auto s = RenderPattern(OneTrack(t, 4));
    const size_t step = s.size() / 2 / 4;
    // Steps 0 to 2 are rests, so sound in the first half step can only be the wrapped tail.
    EXPECT_GT(Energy(s, 0, step / 2, 0, 2), 0.01 * Energy(s, 3 * step, 4 * step, 0, 2));

    // A note held across the loop point: no jump between the last frame and the first.
    // C4 does not fit a whole number of cycles into the loop, so a cut would show.
    Track held = SineTrack({Hold(), Hold(), Note("C4"), Hold()});
    // The leading holds continue the note from step 2 across the loop point. In the 0.5 s loop C4
    // runs about 130.8 cycles.
    const auto h = RenderPattern(OneTrack(held, 4));
    for (size_t ch = 0; ch < 2; ++ch) {
        const auto steps = SortedSteps(h, ch, 2);
        // SortedSteps compares neighbours inside the buffer, so the wrap from the last frame to
        // the first is measured here and held against the largest of them.
        const int seam = std::abs(h[ch] - h[h.size() - 2 + ch]);
        EXPECT_LE(seam, steps.back()) << ch;
        // 400 samples are 200 frames, enough for a full C4 cycle of about 169 frames, so the
        // window is sure to contain a crest.
        EXPECT_GT(Peak(std::vector<int16_t>(h.begin(), h.begin() + 400), ch, 2), 10000) << "the held note sounds at the loop start";
    }
}

TEST(Sequencer, HoldLengthensAndRestEnds) {
    const auto shortNote = RenderPattern(OneTrack(SineTrack({Note("C4"), Rest(), Rest(), Rest(), Rest(), Rest(), Rest(), Rest()}), 8));
    const auto longNote = RenderPattern(OneTrack(SineTrack({Note("C4"), Hold(), Hold(), Hold(), Rest(), Rest(), Rest(), Rest()}), 8));
    const size_t step = shortNote.size() / 2 / 8;
    // Step 2: the short note has ended (release 50 ms < one 125 ms step), the held one still sounds.
    EXPECT_LT(Energy(shortNote, 2 * step, 3 * step, 0, 2), 1e-3 * Energy(longNote, 2 * step, 3 * step, 0, 2));
    // After the rest only the loop's mean correction is left: about one LSB.
    EXPECT_LT(Energy(longNote, 5 * step, 8 * step, 0, 2), 1e-4 * Energy(longNote, 0, 4 * step, 0, 2));
}

TEST(Sequencer, PanAndSwing) {
    Track t = SineTrack({Note("A4"), Rest(), Rest(), Rest()});
    t.pan = -1.0f;
    auto s = RenderPattern(OneTrack(t, 4));
    EXPECT_GT(Peak(s, 0, 2), 20000);
    EXPECT_LT(Peak(s, 1, 2), 10);
    t.pan = 0.0f;
    s = RenderPattern(OneTrack(t, 4));
    EXPECT_NEAR(Peak(s, 0, 2), Peak(s, 1, 2), 2);

    // Every second step is late by swing x step.
    Track k;
    k.name = "kick";
    k.kind = VoiceKind::Kick;
    k.steps = {Rest(), Note("C4"), Rest(), Rest()};
    Pattern straight = OneTrack(k, 16);  // long enough that the kick's tail does not wrap
    Pattern swung = straight;
    swung.swing = 0.4f;
    // The added default steps are rests, so the kick sounds once in the loop instead of once in
    // every four steps. Both patterns hold copies of the track and must be given the longer one.
    k.steps.resize(16);
    straight.tracks[0] = k;
    swung.tracks[0] = k;
    const size_t step = LoopFrames(straight, 44100) / 16;
    const size_t a = FirstSound(RenderPattern(straight), 0, 50);
    const size_t b = FirstSound(RenderPattern(swung), 0, 50);
    EXPECT_NEAR(static_cast<double>(a), static_cast<double>(step), 20);
    // Step 1 starts at frame 5512 when straight and near 7717 with a swing of 0.4.
    EXPECT_NEAR(static_cast<double>(b), step * 1.4, 20);
}

TEST(Sequencer, EchoRepeatsOnTheOtherSide) {
    Track t = SineTrack({Note("A4"), Rest(), Rest(), Rest(), Rest(), Rest(), Rest(), Rest()});
    t.instrument.gate = 0.5f;
    t.pan = -1.0f;
    Pattern dry = OneTrack(t, 8);
    Pattern wet = dry;
    wet.tracks[0].echo = 0.5f;
    wet.tracks[0].echoSteps = 4;
    const size_t step = LoopFrames(dry, 44100) / 8;
    const auto d = RenderPattern(dry);
    const auto w = RenderPattern(wet);
    // Samples are integers, so a sum of squares below 1 means that every one of them is zero.
    EXPECT_LT(Energy(d, 4 * step, 5 * step, 1, 2), 1.0);
    EXPECT_GT(Energy(w, 4 * step, 5 * step, 1, 2), 0.05 * Energy(w, 0, step, 0, 2));
}

TEST(Sequencer, DrumsSoundAndDiffer) {
    auto render = [](VoiceKind kind) {
        Track t;
        t.name = "d";
        t.kind = kind;
        t.steps = {Note("C4"), Rest(), Rest(), Rest()};
        return RenderPattern(OneTrack(t, 4));
    };
    const auto kick = render(VoiceKind::Kick), snare = render(VoiceKind::Snare), hat = render(VoiceKind::Hat);
    const size_t n = kick.size() / 2;
    // A quarter of the four-step loop is the step holding the hit. Crossings serve as a rough
    // measure of brightness, rising from kick to snare to hat.
    const int zk = ZeroCrossings(kick, 0, n / 4, 0, 2), zs = ZeroCrossings(snare, 0, n / 4, 0, 2),
              zh = ZeroCrossings(hat, 0, n / 4, 0, 2);
    EXPECT_LT(zk, zs);
    EXPECT_LT(zs, zh);
    for (const auto* s : {&kick, &snare, &hat}) {
        EXPECT_GT(Peak(*s), 20000);
        EXPECT_LT(std::fabs(Mean(*s)), 0.005 * Peak(*s));
    }
}

TEST(Sequencer, RejectsPatternsItCannotRender) {
    Pattern p = OneTrack(SineTrack({Note("A3"), Rest(), Rest()}), 8);  // 3 does not divide 8
    EXPECT_THROW(RenderPattern(p), std::invalid_argument);
    // Makes the step list fit again, so the next throw can only come from the tempo.
    p.steps = 9;
    EXPECT_NO_THROW(RenderPattern(p));
    p.bpm = 0;
    EXPECT_THROW(RenderPattern(p), std::invalid_argument);
    Pattern empty = OneTrack(SineTrack({}), 4);
    EXPECT_THROW(RenderPattern(empty), std::invalid_argument);
    Pattern silent = OneTrack(SineTrack({Rest()}), 4);
    for (int16_t x : RenderPattern(silent)) ASSERT_EQ(x, 0);
}

TEST(Sequencer, ARenderInSlicesGivesTheSameLoopToTheBit) {
    // Two tracks, echoes on one, a loop longer than a slice: every phase is cut at least once.
    Track lead = SineTrack({Note("C4"), Hold(), Note("G4"), Rest()});
    lead.echo = 0.5f;
    lead.echoSteps = 3;
    lead.pan = -0.4f;
    Track hat;
    hat.name = "hat";
    hat.kind = VoiceKind::Hat;
    hat.steps = {Note("C4"), Rest()};
    Pattern p = OneTrack(lead, 16, 90);
    p.tracks.push_back(hat);
    p.swing = 0.2f;

    const auto whole = RenderPattern(p, 44100, 7);
    PatternRender sliced(p, 44100, 7);
    // Starts at 1 because the call that finally returns true does not run the loop body.
    int calls = 1;
    while (!sliced.Advance(0.0)) ++calls;  // a budget of nothing still does one unit
    EXPECT_TRUE(sliced.done());
    // Filling 16 steps takes four rounds of the lead's two notes and eight of the hat's one, 16
    // notes in all.
    EXPECT_GT(calls, 16 + 8 + 4 * 2);      // the notes, then the passes in slices
    EXPECT_EQ(sliced.Take(), whole);

    // The constructor itself must throw, before any call to Advance.
    EXPECT_THROW(PatternRender(OneTrack(SineTrack({Note("C4"), Rest(), Rest()}), 4)), std::invalid_argument);
}
