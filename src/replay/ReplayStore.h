#pragma once
// The replays kept in the data folder's replays/: the last 20 runs, the best run of each mode
// and the best of each daily challenge. Written like the save: each file whole or not at all,
// so a kill mid-write loses nothing that was there.
#include <string>
#include <vector>
#include "platform/io/Result.h"
#include "replay/Replay.h"

namespace hexfall {

// What a replay file's name ends with.
inline constexpr const char* kReplayExtension = ".hxr";

struct StoredReplay {
    std::string path;
    ReplayHeader header;
    ReplayResult result;
};

class ReplayStore {
public:
    static constexpr size_t kRecentKept = 20;

    // The data folder's replays/ by default.
    explicit ReplayStore(std::string folder = {});
    const std::string& folder() const { return folder_; }

    // Keeps a finished run: among the recent ones, and as a best where it beats the one kept.
    // Returns the path of its recent copy.
    platform::Result<std::string> Keep(const Replay& replay);
    // Newest first; files that cannot be read are left out (and left alone).
    std::vector<StoredReplay> Recent() const;
    // The best kept of a mode ("timed", "waves", ...) or of a day's challenge ("2027-01-02").
    std::string BestOfModePath(const std::string& mode) const;
    std::string BestOfDayPath(const std::string& date) const;

private:
    std::string folder_;
};

// "The first is better": the longer survival, then the higher level, then more kills.
bool BetterRun(const ReplayResult& a, const ReplayResult& b);

platform::Result<Replay> ReadReplayFile(const std::string& path);

}  // namespace hexfall
