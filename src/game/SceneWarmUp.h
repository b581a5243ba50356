#pragma once
// Makes ahead, while the main menu idles, what the game scene would otherwise make all in the
// frame Play switches to it: the parsed content files and the sound effects. A few
// milliseconds a frame. Broken content is left for the game scene to report.
#include <string>
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class SceneWarmUp : public platform::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;
    bool done() const { return done_; }

private:
    bool Next();  // one piece of work; false when there is none left
    std::vector<std::string> contentFiles_;
    size_t nextFile_ = 0;
    bool done_ = false;
};

}  // namespace hexfall
