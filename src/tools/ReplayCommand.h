#pragma once
// `hexfall replay FILE`: plays a recorded run again. With --verify, headless and as fast as it
// goes: prints the result and whether it is the one the file records.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>
#include "replay/Replay.h"

namespace hexfall {

// Exit codes of --verify.
constexpr int kReplayMatches = 0;
constexpr int kReplayUnreadable = 1;   // damaged, another build, other content
constexpr int kReplayDiffers = 3;

struct ReplayCheck {
    bool playable = false;
    std::string refusal;     // why it cannot be played, when not playable
    ReplayResult replayed;   // what playing it gave
};
// Plays the replay headless on this build and content (on a scratch data folder).
ReplayCheck PlayReplayHeadless(const Replay& replay);
// Why this build cannot play `header`, or "".
std::string ReplayRefusal(const ReplayHeader& header);

int ReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hexfall
