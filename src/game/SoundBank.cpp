/*
 * Makes sound clips from the content files and keeps them by name in one process-wide bank. An
 * effect is synthesised on its first request and then served from the cache; music goes through a
 * pattern render that can be advanced in slices or run to its end. Effect parameters stay loaded,
 * while the music library is parsed again each time it is consulted. The bank takes no lock, so
 * calls must not overlap across threads.
 */
#include "game/SoundBank.h"
#include <map>
#include "platform/audio/AudioContent.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/core/Content.h"

namespace hexfall {
namespace {
struct Bank {
    bool effectsLoaded = false;
    bool renderSamples = true;
    std::map<std::string, platform::SfxParams> effectParams;
    std::map<std::string, std::shared_ptr<platform::AudioClip>> effects, music;
};
Bank& TheBank() {
    static Bank bank;
    return bank;
}
constexpr int kRate = 44100;

// The flag is set last: if reading the file throws, the next call tries again.
void LoadEffects(Bank& b) {
    if (b.effectsLoaded) return;
    auto table = platform::ParseContentFile(platform::ContentPath("sfx.toml"), "content/sfx.toml");
    b.effectParams = platform::LoadSfxLibrary(table, "content/sfx.toml");
    b.effectsLoaded = true;
}

std::map<std::string, platform::Pattern> LoadMusic() {
    auto table = platform::ParseContentFile(platform::ContentPath("music.toml"), "content/music.toml");
    return platform::LoadMusicLibrary(table, "content/music.toml");
}
}  // namespace

bool SoundBank::HasEffect(const std::string& name) {
    Bank& b = TheBank();
    LoadEffects(b);
    return b.effectParams.count(name) > 0;
}

bool SoundBank::HasMusic(const std::string& name) { return LoadMusic().count(name) > 0; }

// Callers share one clip per name. An unknown name gives null and leaves no cache entry.
std::shared_ptr<platform::AudioClip> SoundBank::Effect(const std::string& name) {
    Bank& b = TheBank();
    if (auto it = b.effects.find(name); it != b.effects.end()) return it->second;
    LoadEffects(b);
    auto p = b.effectParams.find(name);
    if (p == b.effectParams.end()) return nullptr;
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 1;
    // With rendering off the clip carries only its duration, which spares the synthesis.
    if (b.renderSamples) clip->samples = platform::RenderSfx(p->second, kRate, 1);
    else clip->silentLength = platform::SfxDuration(p->second);
    b.effects[name] = clip;
    return clip;
}

std::unique_ptr<platform::PatternRender> SoundBank::StartMusicRender(const std::string& name) {
    auto patterns = LoadMusic();
    auto p = patterns.find(name);
    if (p == patterns.end()) return nullptr;
    return std::make_unique<platform::PatternRender>(std::move(p->second), kRate, 1);
}

// Takes over finished samples as stereo. RenderMusic and the menu's warm-up both build their clips
// here, so the two ways give the same format.
std::shared_ptr<platform::AudioClip> SoundBank::MusicClip(const std::string& name, std::vector<int16_t> samples) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 2;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<platform::AudioClip> SoundBank::RenderMusic(const std::string& name) {
    auto render = StartMusicRender(name);
    if (!render) return nullptr;
    // The budget is in seconds, so this huge one lets Advance work until the render is finished.
    while (!render->Advance(1e9)) {
    }
    return MusicClip(name, render->Take());
}

std::shared_ptr<platform::AudioClip> SoundBank::CachedMusic(const std::string& name) {
    auto it = TheBank().music.find(name);
    return it == TheBank().music.end() ? nullptr : it->second;
}

void SoundBank::KeepMusic(const std::string& name, std::shared_ptr<platform::AudioClip> clip) { TheBank().music[name] = std::move(clip); }

bool SoundBank::RendersSamples() { return TheBank().renderSamples; }

// Makes at most one missing effect per call, so the work can be spread over frames. Effect caches
// what it makes, so repeated calls get through the library and end with false.
bool SoundBank::WarmUpOneEffect() {
    Bank& b = TheBank();
    if (!b.effectsLoaded) Effect("");  // reads the library: no effect has an empty name
    for (const auto& [name, params] : b.effectParams)
        if (!b.effects.count(name)) {
            Effect(name);
            return true;
        }
    return false;
}

std::shared_ptr<platform::AudioClip> SoundBank::Music(const std::string& name) {
    if (auto cached = CachedMusic(name)) return cached;
    auto clip = RenderMusic(name);
    // A failed lookup is not remembered; asking for the same name again parses the music file
    // again.
    if (clip) KeepMusic(name, clip);
    return clip;
}

// Empties the caches and the loaded parameters but carries the render choice over. Clips held
// elsewhere live on through their shared pointers.
void SoundBank::Clear() {
    bool render = TheBank().renderSamples;
    TheBank() = Bank{};
    TheBank().renderSamples = render;
}

void SoundBank::SetRenderSamples(bool render) {
    if (TheBank().renderSamples == render) return;
    // Cached effects were made under the old setting and have to be made anew. Music is rendered
    // whatever the setting, so its cache stays.
    TheBank().effects.clear();
    TheBank().renderSamples = render;
}

}  // namespace hexfall
