#pragma once
// The game's sounds by name, rendered by our synthesiser from content/sfx.toml and our
// sequencer from content/music.toml the first time they are asked for, then kept for the
// life of the process (scenes come and go; the sounds stay).
#include <memory>
#include <string>
#include "platform/audio/AudioClip.h"
#include "platform/audio/Sequencer.h"

namespace hexfall {

class SoundBank {
public:
    // None when no effect of that name is authored. Throws ContentError on a broken file.
    static std::shared_ptr<platform::AudioClip> Effect(const std::string& name);
    static std::shared_ptr<platform::AudioClip> Music(const std::string& name);
    // Whether an effect or a music pattern of that name is authored. Throws ContentError on a
    // broken file, as the others do.
    static bool HasEffect(const std::string& name);
    static bool HasMusic(const std::string& name);
    // The same in pieces, for rendering off the main thread: RenderMusic touches nothing shared.
    static std::shared_ptr<platform::AudioClip> RenderMusic(const std::string& name);
    // The same in slices over frames (no worker threads): none when no loop of that name is
    // authored; MusicClip wraps the finished samples.
    static std::unique_ptr<platform::PatternRender> StartMusicRender(const std::string& name);
    static std::shared_ptr<platform::AudioClip> MusicClip(const std::string& name, std::vector<int16_t> samples);
    static std::shared_ptr<platform::AudioClip> CachedMusic(const std::string& name);
    static void KeepMusic(const std::string& name, std::shared_ptr<platform::AudioClip> clip);
    static bool RendersSamples();
    // Renders one authored effect that is not made yet; false when all are. The menu spreads
    // them over its frames, so the game scene finds them ready instead of making them at once.
    static bool WarmUpOneEffect();
    // Drops what was rendered (tests).
    static void Clear();
    // Without sound output, effects are made with their length only: the game's timing is the
    // same, and nothing is synthesised.
    static void SetRenderSamples(bool render);
};

}  // namespace hexfall
