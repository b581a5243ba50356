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
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(platform::GameDataDir() + "/content", ec))
        if (entry.path().extension() == ".toml") contentFiles_.push_back(entry.path().filename().string());
    std::sort(contentFiles_.begin(), contentFiles_.end());
}

bool SceneWarmUp::Next() {
    if (nextFile_ < contentFiles_.size()) {
        try {
            platform::ContentFile::Load(contentFiles_[nextFile_]);
        } catch (const platform::ContentError&) {
            // The game scene loads the same file and stops with its message.
        }
        ++nextFile_;
        return true;
    }
    // Nothing is heard without sound output: no effects to make.
    if (!SoundBank::RendersSamples() || !platform::AudioBackend::current) return false;
    try {
        return SoundBank::WarmUpOneEffect();
    } catch (const platform::ContentError&) {
        return false;
    }
}

void SceneWarmUp::OnFrame() {
    if (done_) return;
    constexpr double kBudgetSeconds = 0.003;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kBudgetSeconds)
        if (!Next()) {
            done_ = true;
            return;
        }
}

}  // namespace hexfall
