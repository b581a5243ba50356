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
    platform::GameDataDir();  // settle the data folder here, not on the worker
    pending_ = std::async(std::launch::async, [name] { return SoundBank::RenderMusic(name); });
}

void MusicPlayer::OnFrame() {
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
        auto clip = pending_.get();
        if (!clip) {
            platform::Log::Warning("no music named '" + music + "'");
            return;
        }
        SoundBank::KeepMusic(music, clip);
        Start(clip);
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());  // the game plays on without music
    }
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
