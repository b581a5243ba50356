#pragma once
// The one-line hint of a player's very first run, "Drag anywhere to move": up until the first
// drag, then never again (kept in the preferences under "MoveHintDone").
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class MoveHint : public platform::Behaviour {
public:
    static constexpr const char* PREF_DONE = "MoveHintDone";
    // The preferences file; empty: the one in the persistent data folder.
    std::string preferencesPath;

    // The first drag: hides the hint and remembers that it was learnt.
    void Dismiss();

    void OnCreate() override;
    void OnFrame() override;  // out of sight while a panel has stopped the game

private:
    std::string Path() const;
    bool done_ = false;
};

}  // namespace hexfall
