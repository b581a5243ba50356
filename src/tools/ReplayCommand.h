#pragma once
// `hexfall replay FILE`: plays a recorded run again. With --verify, headless and as fast as it
// goes: prints the result and whether it is the one the file records.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>
#include "platform/io/Result.h"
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
// The replay in a file, when this build can play it; else why not (unreadable, damaged, made by
// another build or with other content).
platform::Result<Replay> ReadPlayableReplay(const std::string& path);

// The replay in a window, in the viewer; 1 before any window for a file that cannot be played.
int WatchReplayInWindow(const std::string& file, std::ostream& err);

int ReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hexfall
