#pragma once
// Makes ahead, while the main menu idles, what the game scene would otherwise make all in the
// frame Play switches to it and the frames after: the parsed content files, the sound effects
// and the game's music loop. A few milliseconds a frame. Broken content is left for the game
// scene to report.
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/Sequencer.h"
#include "platform/core/Engine.h"

namespace hexfall {

class SceneWarmUp : public platform::Behaviour {
public:
    std::string music;  // a loop of content/music.toml the next scene plays (empty: none)

    void OnFirstFrame() override;
    void OnFrame() override;
    bool done() const { return done_; }

private:
    bool Next(double budgetSeconds);  // one piece of work; false when there is none left
    std::unique_ptr<platform::PatternRender> musicRender_;
    bool musicDone_ = false;
    std::vector<std::string> contentFiles_;
    size_t nextFile_ = 0;
    bool done_ = false;
};

}  // namespace hexfall
