/*
 * Feeds small TOML texts to the effect and music loaders and checks both the values they produce
 * and the exact place an error points to. SfxError and MusicError turn a thrown ContentError into
 * its message, so bad input can be listed in tables of text and expected message. Those messages
 * carry a file label, a line counted from 1 within the text and a dotted key path, which means
 * that adding or removing a line in a test text shifts the expected number. Only the last test
 * touches the disk.
 */
#include "platform/audio/AudioContent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace platform;

namespace {

toml::table Parse(const std::string& text) { return toml::parse(text); }

// Returns the ContentError message, or the marker "no error" when loading succeeds. Other
// exception types are not caught and would fail the calling test. The path is just a label for
// messages; the content comes from the text.
std::string SfxError(const std::string& text) {
    try {
        LoadSfxLibrary(Parse(text), "content/sfx.toml");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

// Works as SfxError does, for the music loader and its own file label.
std::string MusicError(const std::string& text) {
    try {
        LoadMusicLibrary(Parse(text), "content/music.toml");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(AudioContent, EveryEffectKeyReachesItsField) {
    const auto lib = LoadSfxLibrary(Parse(R"(
[zap]
wave = "triangle"
attack = 0.01
sustain = 0.02
punch = 0.3
decay = 0.04
frequency = 500
frequency_limit = 100
slide = -1.5
delta_slide = 0.5
vibrato_depth = 0.1
vibrato_speed = 7
duty = 0.25
duty_sweep = 0.2
arp_mult = 1.5
arp_time = 0.05
lowpass = 3000
lowpass_sweep = -1
lowpass_resonance = 0.4
highpass = 200
highpass_sweep = 0.5
repeat = 0.1
phaser_offset = 0.002
phaser_sweep = -0.001
volume = 0.6
)"), "t");
    ASSERT_EQ(lib.count("zap"), 1u);
    const SfxParams& p = lib.at("zap");
    EXPECT_EQ(p.wave, Wave::Triangle);
    // Pairs each loaded number with the value written above. Nearly all the values differ, so two
    // keys wired to each other's fields would show up. A failure prints the index in this list: 0
    // is attack and 22 is volume.
    const std::pair<float, float> fields[] = {
        {p.attack, 0.01f},        {p.sustain, 0.02f},     {p.punch, 0.3f},         {p.decay, 0.04f},
        {p.baseFreq, 500},        {p.freqLimit, 100},     {p.freqSlide, -1.5f},    {p.deltaSlide, 0.5f},
        {p.vibratoDepth, 0.1f},   {p.vibratoSpeed, 7},    {p.duty, 0.25f},         {p.dutySweep, 0.2f},
        {p.arpMult, 1.5f},        {p.arpTime, 0.05f},     {p.lowPass, 3000},       {p.lowPassSweep, -1},
        {p.lowPassResonance, 0.4f}, {p.highPass, 200},    {p.highPassSweep, 0.5f}, {p.repeat, 0.1f},
        {p.phaserOffset, 0.002f}, {p.phaserSweep, -0.001f}, {p.volume, 0.6f},
    };
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_FLOAT_EQ(fields[i].first, fields[i].second) << "field " << i;
}

TEST(AudioContent, EffectErrorsNameFileLineAndKey) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"[a]\nwave = \"sine\"\ndecay = \"long\"\n", "content/sfx.toml:3: key 'a.decay': expected a number"},
        {"[a]\nwave = \"sine\"\n\ndecy = 0.2\n", "content/sfx.toml:4: key 'a.decy': unknown key"},
        {"[a]\nwave = \"sine\"\nvolume = 2\n", "content/sfx.toml:3: key 'a.volume': must be between 0 and 1"},
        {"\n[a]\ndecay = 0.2\n", "content/sfx.toml:2: key 'a.wave': missing"},
        {"[a]\nwave = \"sqare\"\n", "content/sfx.toml:2: key 'a.wave': unknown wave 'sqare'"},
        {"[a]\nwave = 3\n", "content/sfx.toml:2: key 'a.wave': expected a string"},
        {"[a]\nwave = \"sine\"\nsustain = 0\ndecay = 0\n", "content/sfx.toml:1: attack + sustain + decay"},
        {"a = 1\n", "content/sfx.toml:1: key 'a': expected a table"},
    };
    // rfind with position 0 matches only at the start of the string, so this is a prefix test and
    // a message may go on after the expected part.
    for (const Case& c : cases) EXPECT_EQ(SfxError(c.text).rfind(c.message, 0), 0u) << SfxError(c.text);
    // Integers are fine where numbers are expected.
    EXPECT_EQ(SfxError("[a]\nwave = \"sine\"\nfrequency = 440\n"), "no error");
}

TEST(AudioContent, PatternStepsHoldsVelocitiesAndDefaults) {
    // The two strings of the lead's notes are joined into one run of eight steps. The kick has
    // four, which is allowed because four divides eight. Neither steps_per_beat nor steps is
    // given, so the checks below also cover the defaults.
    const auto lib = LoadMusicLibrary(Parse(R"(
[song]
bpm = 100
swing = 0.1
[[song.tracks]]
name = "lead"
wave = "saw"
pan = -0.5
notes = ["C4 ~ - D#5", "Bb3 - ~ -"]
[[song.tracks]]
name = "kick"
kind = "kick"
decay = 0.3
notes = "X - x -"
)"), "t");
    const Pattern& p = lib.at("song");
    EXPECT_FLOAT_EQ(p.bpm, 100);
    EXPECT_EQ(p.stepsPerBeat, 4);
    EXPECT_FLOAT_EQ(p.swing, 0.1f);
    EXPECT_EQ(p.steps, 8);  // the longest track
    ASSERT_EQ(p.tracks.size(), 2u);
    const Track& lead = p.tracks[0];
    EXPECT_EQ(lead.instrument.wave, Wave::Saw);
    EXPECT_FLOAT_EQ(lead.pan, -0.5f);
    using K = Step::Kind;
    // "~" holds the note before it and "-" is a rest. A hold may also follow a rest, as in the
    // seventh step, and is still stored as a hold.
    const K kinds[] = {K::Note, K::Hold, K::Rest, K::Note, K::Note, K::Rest, K::Hold, K::Rest};
    ASSERT_EQ(lead.steps.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(lead.steps[i].kind, kinds[i]) << i;
    // Notes are MIDI numbers with C4 at 60: D#5 is an octave and three semitones higher, 75, and
    // Bb3 is two semitones lower, 58.
    EXPECT_EQ(lead.steps[0].note, 60);
    EXPECT_EQ(lead.steps[3].note, 75);
    EXPECT_EQ(lead.steps[4].note, 58);
    const Track& kick = p.tracks[1];
    EXPECT_EQ(kick.kind, VoiceKind::Kick);
    EXPECT_FLOAT_EQ(kick.drum.decay, 0.3f);
    // A capital X is a full-velocity hit and a small x a softer one.
    EXPECT_FLOAT_EQ(kick.steps[0].velocity, 1.0f);
    EXPECT_LT(kick.steps[2].velocity, 1.0f);
    EXPECT_EQ(kick.steps[1].kind, K::Rest);
}

TEST(AudioContent, PatternErrorsNameFileLineAndKey) {
    const std::string head = "[song]\nbpm = 120\n[[song.tracks]]\nname = \"a\"\nwave = \"sine\"\n";
    struct Case { std::string text; const char* message; };
    // Steps are counted from 1 across joined rows, so C# in the second row is step 4, while the
    // line is that of the row itself. The allowed keys depend on the kind, so a kick rejects wave.
    // In the last case 4096 steps at the default 4 per beat make 1024 beats, which at 30 bpm last
    // 2048 s, far over the limit of 120 s.
    const Case cases[] = {
        {head + "notes = \"C4 H4\"\n", "content/music.toml:6: key 'song.tracks[0].notes': bad note 'H4' at step 2"},
        {head + "notes = [\"C4 -\",\n  \"- C#\"]\n", "content/music.toml:7: key 'song.tracks[0].notes': bad note 'C#' at step 4"},
        {head + "notes = \"C4 - -\"\n[[song.tracks]]\nname = \"b\"\nkind = \"hat\"\nnotes = \"x - - -\"\n",
         "content/music.toml:6: key 'song.tracks[0].notes': track 'a' has 3 steps, which does not divide the pattern's 4"},
        {head + "notes = 5\n", "content/music.toml:6: key 'song.tracks[0].notes': expected a string of steps"},
        {head + "notes = \"\"\n", "content/music.toml:6: key 'song.tracks[0].notes': no steps"},
        {head, "content/music.toml:3: key 'song.tracks[0].notes': missing"},
        {"[song]\n[[song.tracks]]\nname = \"a\"\nwave = \"sine\"\nnotes = \"C4\"\n", "content/music.toml:1: key 'song.bpm': missing"},
        {"[song]\nbpm = 120\nsteps_per_beat = 2.5\ntracks = []\n", "content/music.toml:3: key 'song.steps_per_beat': expected an integer"},
        {"[song]\nbpm = 120\ntracks = []\n", "content/music.toml:3: key 'song.tracks': expected an array of tables"},
        {"[song]\nbpm = 120\n[[song.tracks]]\nname = \"k\"\nkind = \"kick\"\nwave = \"sine\"\nnotes = \"x\"\n",
         "content/music.toml:6: key 'song.tracks[0].wave': unknown key"},
        {"[song]\nbpm = 120\n[[song.tracks]]\nname = \"k\"\nkind = \"tom\"\nnotes = \"x\"\n",
         "content/music.toml:5: key 'song.tracks[0].kind': unknown kind 'tom'"},
        {"[song]\nbpm = 120\n[[song.tracks]]\nname = \"k\"\nkind = \"kick\"\nnotes = \"x C4\"\n",
         "content/music.toml:6: key 'song.tracks[0].notes': bad hit 'C4' at step 2"},
        {"[song]\nbpm = 30\nsteps = 4096\n[[song.tracks]]\nname = \"k\"\nkind = \"kick\"\nnotes = \"x\"\n",
         "content/music.toml:1: key 'song.steps': the loop is longer than two minutes"},
    };
    for (const Case& c : cases) EXPECT_EQ(MusicError(c.text).rfind(c.message, 0), 0u) << MusicError(c.text);
}

TEST(AudioContent, ParseContentFileReportsSyntaxErrorsAndMissingFiles) {
    const std::string path = ::testing::TempDir() + "hexfall_audio_content_test.toml";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before it is parsed.
    std::ofstream(path) << "[a]\nwave = \"sine\"\ndecay = = 1\n";
    try {
        ParseContentFile(path, "content/sfx.toml");
        // This failure does not leave the test, so the file is still removed below.
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("content/sfx.toml:3: ", 0), 0u) << e.what();
    }
    // Removing the file also sets up the next check, where the same path no longer exists and must
    // raise the same exception type as a syntax error.
    std::remove(path.c_str());
    EXPECT_THROW(ParseContentFile(path), ContentError);
}
