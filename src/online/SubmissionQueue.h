#pragma once
// Runs waiting to be sent to the leaderboard: one file per run in the data folder's
// "online/queue/", named by the run's key, written atomically, so a queue survives restarts
// and a crash mid-write. A damaged file is set aside with a warning; the others are kept.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/io/Result.h"

namespace hexfall {

class SubmissionQueue {
public:
    static constexpr const char* kFolderName = "online/queue";

    explicit SubmissionQueue(std::string folder);
    static std::string DefaultFolder();

    // A run's key: a digest of its replay's bytes, 16 hex digits. The same run has the same key.
    static std::string KeyOf(const std::vector<uint8_t>& replay);

    // Queues the replay (again: nothing changes). Returns its key.
    platform::Result<std::string> Add(const std::vector<uint8_t>& replay);
    // The keys waiting, oldest first; damaged files found on the way are set aside.
    std::vector<std::string> Keys();
    platform::Result<std::vector<uint8_t>> Read(const std::string& key) const;
    bool Contains(const std::string& key) const;
    void Remove(const std::string& key);

    const std::string& folder() const { return folder_; }

private:
    std::string PathOf(const std::string& key) const;
    std::string folder_;
};

}  // namespace hexfall
