#include "game/SceneWarmUp.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include "game/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"

namespace hexfall {

void SceneWarmUp::OnFirstFrame() {
    // Every file under content/, spell books' folders too, by its path relative to content/.
    namespace fs = std::filesystem;
    const fs::path root = fs::path(platform::GameDataDir()) / "content";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".toml") contentFiles_.push_back(it->path().lexically_relative(root).generic_string());
    std::sort(contentFiles_.begin(), contentFiles_.end());
}

bool SceneWarmUp::Next(double budgetSeconds) {
    if (nextFile_ < contentFiles_.size()) {
        try {
            platform::ContentFile::Load(contentFiles_[nextFile_]);
        } catch (const platform::ContentError&) {
            // The game scene loads the same file and stops with its message.
        }
        ++nextFile_;
        return true;
    }
    // Nothing is heard without sound output: no effects or music to make.
    if (!SoundBank::RendersSamples() || !platform::AudioBackend::current) return false;
    try {
        if (SoundBank::WarmUpOneEffect()) return true;
        if (musicDone_ || music.empty() || SoundBank::CachedMusic(music)) return false;
        if (!musicRender_) {
            musicRender_ = SoundBank::StartMusicRender(music);
            if (!musicRender_) musicDone_ = true;  // the game scene says it is missing
            return !musicDone_;
        }
        if (!musicRender_->Advance(budgetSeconds)) return true;
        SoundBank::KeepMusic(music, SoundBank::MusicClip(music, musicRender_->Take()));
        musicRender_.reset();
        musicDone_ = true;
        return false;
    } catch (const platform::ContentError&) {
        return false;
    }
}

void SceneWarmUp::OnFrame() {
    if (done_) return;
    constexpr double kBudgetSeconds = 0.003;
    const auto start = std::chrono::steady_clock::now();
    double spent = 0;
    while ((spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) < kBudgetSeconds)
        if (!Next(kBudgetSeconds - spent)) {
            done_ = true;
            return;
        }
}

}  // namespace hexfall
