// Renders every effect and loop in content/ and checks what a listener would notice first:
// silence, clipping, DC, clicks at the ends, wrong length. Set HEXFALL_AUDIO_DUMP to a folder
// to also get the WAV files for listening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioTestUtil.h"

using namespace platform;
using namespace audiotest;

namespace {

#ifdef HEXFALL_SOURCE_DIR
// The slash is joined on by literal concatenation, so the macro has to be a quoted string. Without
// it the paths are relative to the working directory.
const std::string kRoot = HEXFALL_SOURCE_DIR "/";
#else
const std::string kRoot = "";
#endif

void MaybeDump(const std::string& name, const std::vector<int16_t>& s, int channels) {
    const char* dir = std::getenv("HEXFALL_AUDIO_DUMP");
    // An unset and an empty variable both turn dumping off. The folder has to exist already,
    // because ofstream does not create one, and a failed open does not fail the test.
    if (!dir || !*dir) return;
    const auto wav = EncodeWav(s, 44100, channels);
    std::ofstream(std::string(dir) + "/" + name + ".wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

}  // namespace

TEST(SoundContent, EveryGameSoundIsShortAudibleAndClean) {
    const auto lib = LoadSfxLibrary(ParseContentFile(kRoot + "content/sfx.toml", "content/sfx.toml"), "content/sfx.toml");
    // The loop further down visits whatever the library holds, so a sound missing from the content
    // would go unnoticed without this list.
    for (const char* name :
         {"ui_click", "ui_buy", "ui_error", "level_up", "card_pick", "hero_hit", "enemy_hit", "enemy_death", "boss_spawn",
          "revive", "game_over", "coin", "fireball", "fire_orbit", "meteor", "ice_lance", "blizzard", "ice_bomb",
          "earth_stomp", "earthquake", "earth_shield", "chain_lightning", "tornado", "lightning_shield", "laser_beam",
          "solar_aura", "dark_hand", "black_hole", "flower_shot"})
        EXPECT_EQ(lib.count(name), 1u) << name;

    for (const auto& [name, params] : lib) {
        SCOPED_TRACE(name);
        const float seconds = SfxDuration(params);
        EXPECT_GE(seconds, 0.1f);
        EXPECT_LE(seconds, 0.8f);
        const auto s = RenderSfx(params);
        // Two renders of the same parameters must match sample for sample, so any noise in an
        // effect has to be repeatable.
        EXPECT_EQ(s, RenderSfx(params));
        // At 44100 samples a second, an effect of 0.5 seconds gives 22050 samples.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(seconds * 44100)));
        const int peak = Peak(s);
        // 32767 is the largest 16-bit sample, so a peak that reaches it is treated as clipped.
        EXPECT_LT(peak, 32767);
        EXPECT_GT(peak, 6000);
        // The allowed offset follows the loudness: with a peak of 20000 the mean must stay below
        // 100.
        EXPECT_LT(std::fabs(Mean(s)), 0.005 * peak);
        // Starting and ending on zero keeps the speaker from jumping when the sound is cut in or
        // out.
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        const auto wav = EncodeWav(s, 44100, 1);
        // A plain WAV header takes 44 bytes, followed by two bytes for each mono sample.
        EXPECT_EQ(wav.size(), 44 + 2 * s.size());
        MaybeDump(name, s, 1);
    }
}

TEST(SoundContent, MusicLoopsFitTheirRolesAndLoopSeamlessly) {
    const auto lib = LoadMusicLibrary(ParseContentFile(kRoot + "content/music.toml", "content/music.toml"), "content/music.toml");
    // These have to be assertions, because at() below throws on a missing name.
    ASSERT_EQ(lib.count("battle"), 1u);
    ASSERT_EQ(lib.count("menu"), 1u);
    const Pattern& battle = lib.at("battle");
    EXPECT_GE(battle.bpm, 110);
    EXPECT_LE(battle.bpm, 130);
    EXPECT_LT(lib.at("menu").bpm, battle.bpm);

    for (const auto& [name, p] : lib) {
        SCOPED_TRACE(name);
        const double seconds = p.steps * StepSeconds(p);
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 32.0);
        const auto s = RenderPattern(p);
        EXPECT_EQ(s, RenderPattern(p));
        // Stereo samples are interleaved, two to a frame, which is why the checks below take a
        // channel and a stride of 2.
        ASSERT_EQ(s.size(), 2 * LoopFrames(p, 44100));
        for (size_t ch = 0; ch < 2; ++ch) {
            const int peak = Peak(s, ch, 2);
            EXPECT_LT(peak, 32767);
            EXPECT_GT(peak, 8000);
            EXPECT_LT(std::fabs(Mean(s, ch, 2)), 0.002 * peak);
            // The jump from the last frame back to the first is an ordinary one for this music.
            const auto steps = SortedSteps(s, ch, 2);
            // The first frame is at index ch and the last at size - 2 + ch. Their difference is
            // held against the step 99 percent of the way through the sorted list, index 990 out
            // of 1000, so a few sharp drum hits don't set the limit.
            const int seam = std::abs(s[ch] - s[s.size() - 2 + ch]);
            EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << "channel " << ch;
        }
        MaybeDump(name, s, 2);
    }
}
