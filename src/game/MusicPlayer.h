#pragma once
// Plays one of the game's music loops on the "Music" group for as long as its object lives.
// The loop is rendered by our sequencer the first time, on a worker thread or, where there are
// no threads, a few milliseconds a frame; a scene never waits for it, and it starts as soon as
// it is ready.
#include <future>
#include <memory>
#include <string>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Sequencer.h"
#include "platform/core/Engine.h"
#include "platform/core/Host.h"

namespace hexfall {

class MusicPlayer : public platform::Behaviour {
public:
    std::string music;  // a loop of content/music.toml
    // Off where there are no threads; tests turn it off to play the sliced path.
    static inline bool useWorker = platform::kHasThreads;

    void OnFirstFrame() override;  // the name is set after the behaviour is added
    void OnFrame() override;

private:
    void Start(std::shared_ptr<platform::AudioClip> clip);
    void Finish(std::shared_ptr<platform::AudioClip> clip);
    std::future<std::shared_ptr<platform::AudioClip>> pending_;
    std::unique_ptr<platform::PatternRender> slices_;
    platform::AudioSource* source_ = nullptr;
};

}  // namespace hexfall
