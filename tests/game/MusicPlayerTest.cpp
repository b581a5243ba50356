// The music loop: rendered without stalling the frame, then played looping on the "Music" group.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <vector>
#include "game/MusicPlayer.h"
#include "game/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace hexfall {
namespace {

struct RecordingBackend : platform::AudioBackend {
    struct PlayCall {
        std::string clip, group;
        bool loop;
    };
    std::vector<PlayCall> plays;
    int Play(const platform::AudioClip& clip, bool loop, float, const std::string& group) override {
        plays.push_back({clip.name, group, loop});
        return int(plays.size());
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
};

// Both ways of making the loop: on a worker thread, and in slices over frames where there are
// no threads. Either way the first frames do not wait for it.
TEST(MusicPlayer, RendersTheLoopThenPlaysItLoopingOnTheMusicGroup) {
    for (bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "worker thread" : "slices over frames");
        SoundBank::Clear();
        MusicPlayer::useWorker = worker;
        RecordingBackend backend;
        platform::AudioBackend::current = &backend;
        SoundBank::SetRenderSamples(true);
        int framesBeforePlaying = 0;
        {
            platform::Engine engine;
            engine.CreateObject("Music")->AddComponent<MusicPlayer>()->music = "menu";
            for (int i = 0; i < 600 && backend.plays.empty(); ++i) {
                engine.Step(1.0f / 60);
                if (backend.plays.empty()) ++framesBeforePlaying;
                if (worker) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        MusicPlayer::useWorker = platform::kHasThreads;
        platform::AudioBackend::current = nullptr;
        EXPECT_GT(framesBeforePlaying, 1);
        ASSERT_EQ(backend.plays.size(), 1u);
        EXPECT_EQ(backend.plays[0].clip, "menu");
        EXPECT_EQ(backend.plays[0].group, "Music");
        EXPECT_TRUE(backend.plays[0].loop);
        ASSERT_NE(SoundBank::CachedMusic("menu"), nullptr) << "kept for the next scene";
        EXPECT_GT(SoundBank::CachedMusic("menu")->length(), 10.0f);
    }
}

TEST(MusicPlayer, WithoutSoundOutputNothingIsRendered) {
    platform::AudioBackend::current = nullptr;
    platform::Engine engine;
    auto* player = engine.CreateObject("Music")->AddComponent<MusicPlayer>();
    player->music = "battle";
    engine.Step(1.0f / 60);
    EXPECT_EQ(player->object().GetComponent<platform::AudioSource>(), nullptr);
}

}  // namespace
}  // namespace hexfall
