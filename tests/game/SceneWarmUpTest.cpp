// The menu makes the game scene's content, sound effects and music ahead, over its frames.
#include <gtest/gtest.h>
#include "game/SceneWarmUp.h"
#include "game/SoundBank.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"

namespace hexfall {
namespace {

TEST(SceneWarmUp, FinishesOverFramesAndMakesSoundOnlyWhenItIsHeard) {
    SoundBank::SetRenderSamples(true);
    for (bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "sound output" : "no sound output");
        SoundBank::Clear();
        platform::NullAudioBackend backend;
        platform::AudioBackend::current = heard ? &backend : nullptr;
        {
            platform::Engine engine;
            auto* warm = engine.CreateObject("Music")->AddComponent<SceneWarmUp>();
            warm->music = "menu";
            for (int i = 0; i < 600 && !warm->done(); ++i) engine.Step(1.0f / 60);
            EXPECT_TRUE(warm->done());
        }
        platform::AudioBackend::current = nullptr;
        // An effect left to make means the warm-up skipped them (or did not finish).
        EXPECT_EQ(SoundBank::WarmUpOneEffect(), !heard);
        if (heard) {
            EXPECT_FALSE(SoundBank::Effect("ui_click")->samples.empty()) << "made with its samples";
        }
        // The music loop is ready for the next scene's player, the same as one made in one go.
        auto loop = SoundBank::CachedMusic("menu");
        ASSERT_EQ(loop != nullptr, heard);
        if (heard) {
            EXPECT_EQ(loop->samples, SoundBank::RenderMusic("menu")->samples);
        }
    }
    SoundBank::Clear();
}

}  // namespace
}  // namespace hexfall
