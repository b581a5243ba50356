#include "game/GameSounds.h"
#include <map>
#include "game/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hexfall {

void GameSounds::Play(const std::string& name) {
    if (!platform::AudioBackend::current || !SoundBank::RendersSamples()) return;
    try {
        if (auto clip = SoundBank::Effect(name)) platform::AudioBackend::current->Play(*clip, false, 1.0f, "SFX");
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());  // a sound is never worth stopping the game for
    }
}

void GameSounds::PlayThrottled(const std::string& name, float minGapSeconds) {
    if (!platform::AudioBackend::current || !platform::Engine::HasCurrent()) return;
    static std::map<std::string, double> lastPlayed;
    double now = platform::Engine::Current().realtimeSinceStartup();
    auto it = lastPlayed.find(name);
    if (it != lastPlayed.end() && now - it->second < minGapSeconds && now >= it->second) return;
    lastPlayed[name] = now;
    Play(name);
}

}  // namespace hexfall
