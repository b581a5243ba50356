#include "game/MusicPlayer.h"
#include "game/SoundBank.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace hexfall {

void MusicPlayer::OnFirstFrame() {
    // Nothing is heard without sound output (headless runs, tests): no music to make.
    if (!SoundBank::RendersSamples() || !platform::AudioBackend::current) return;
    if (auto ready = SoundBank::CachedMusic(music)) {
        Start(ready);
        return;
    }
    std::string name = music;
    try {
        if (!useWorker) {
            slices_ = SoundBank::StartMusicRender(name);
            if (!slices_) platform::Log::Warning("no music named '" + music + "'");
            return;
        }
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());  // the game plays on without music
        return;
    }
    platform::GameDataDir();  // settle the data folder here, not on the worker
    pending_ = std::async(std::launch::async, [name] { return SoundBank::RenderMusic(name); });
}

void MusicPlayer::OnFrame() {
    if (slices_) {
        // Small enough that a frame at 60 Hz keeps its time for the game.
        constexpr double kBudgetSeconds = 0.004;
        if (!slices_->Advance(kBudgetSeconds)) return;
        auto clip = SoundBank::MusicClip(music, slices_->Take());
        slices_.reset();
        Finish(std::move(clip));
        return;
    }
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
        auto clip = pending_.get();
        if (!clip) {
            platform::Log::Warning("no music named '" + music + "'");
            return;
        }
        Finish(std::move(clip));
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());  // the game plays on without music
    }
}

void MusicPlayer::Finish(std::shared_ptr<platform::AudioClip> clip) {
    SoundBank::KeepMusic(music, clip);
    Start(std::move(clip));
}

void MusicPlayer::Start(std::shared_ptr<platform::AudioClip> clip) {
    source_ = object().AddComponent<platform::AudioSource>();
    source_->clip = std::move(clip);
    source_->loop = true;
    source_->group = "Music";
    source_->volume = 0.8f;
    source_->Play();
}

}  // namespace hexfall
