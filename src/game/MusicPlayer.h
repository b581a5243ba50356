#pragma once
// Plays one of the game's music loops on the "Music" group for as long as its object lives.
// The loop is rendered by our sequencer on a worker thread the first time, so a scene never
// waits for it; it starts as soon as it is ready.
#include <future>
#include <memory>
#include <string>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace hexfall {

class MusicPlayer : public platform::Behaviour {
public:
    std::string music;  // a loop of content/music.toml

    void OnFirstFrame() override;  // the name is set after the behaviour is added
    void OnFrame() override;

private:
    void Start(std::shared_ptr<platform::AudioClip> clip);
    std::future<std::shared_ptr<platform::AudioClip>> pending_;
    platform::AudioSource* source_ = nullptr;
};

}  // namespace hexfall
