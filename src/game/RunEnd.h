#pragma once
// What happens beyond the game when a run is settled: its replay is kept (by the app), or its
// result taken (by a replay being checked). Set before the run; nothing is done while unset.
#include <functional>
#include <string>

namespace hexfall {

class RunEnd {
public:
    // Called once, as the game-over panel comes: returns where the run's replay was kept, or "".
    static inline std::function<std::string()> onEnded;
    static std::string Ended() { return onEnded ? onEnded() : std::string(); }
    // The replay of the last run settled in this process, for its WATCH and SHARE.
    static inline std::string lastReplayPath;
};

}  // namespace hexfall
