#pragma once
// What became of each run sent to the leaderboard, by the run's key: sent and waiting for its
// check, verified (with the player's rank on its board), or refused (with the server's reason).
// Kept in the data folder's "online/runs.txt", written atomically; a line that does not read is
// dropped with a warning, the others are kept.
#include <cstdint>
#include <map>
#include <string>
#include "platform/io/Result.h"

namespace hexfall {

struct SubmittedRun {
    enum class State { Sent, Verified, Refused };
    State state = State::Sent;
    std::string digest;  // the server's name for the run
    std::string board;   // where it ranks: "daily/2027-01-02" or "alltime/timed"
    int64_t rank = 0;    // 0 until known
    std::string reason;  // why it was refused
};

class SubmittedRuns {
public:
    static constexpr const char* kFileName = "online/runs.txt";
    static constexpr size_t kMaxKept = 500;

    static std::string DefaultPath();
    static SubmittedRuns Load(const std::string& path);
    platform::Status Save(const std::string& path) const;

    const SubmittedRun* Find(const std::string& key) const;
    void Put(const std::string& key, SubmittedRun run);
    const std::map<std::string, SubmittedRun>& all() const { return runs_; }

private:
    std::map<std::string, SubmittedRun> runs_;
    std::map<std::string, uint64_t> order_;  // when each was put: the oldest go past kMaxKept
    uint64_t puts_ = 0;
};

}  // namespace hexfall
