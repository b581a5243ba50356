/*
 * Fetches effects by name from the sound bank and hands them to the audio backend. PlayThrottled
 * only decides whether enough real time has passed, then goes through Play, so both share its
 * output check and error handling.
 */
#include "game/GameSounds.h"
#include <map>
#include "game/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hexfall {

const std::vector<std::string>& GameSounds::Names() {
    static const std::vector<std::string> names = {"ui_click", "ui_buy",     "ui_error",   "level_up", "card_pick",
                                                   "hero_hit", "enemy_death", "boss_spawn", "revive",   "game_over"};
    return names;
}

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
    // With a gap of 0.1, a call at 5.05 after one at 5.00 is dropped and the stored time stays
    // 5.00. The last test lets the sound through if the clock has started over, because the static
    // map outlives an engine.
    if (it != lastPlayed.end() && now - it->second < minGapSeconds && now >= it->second) return;
    lastPlayed[name] = now;
    Play(name);
}

}  // namespace hexfall
