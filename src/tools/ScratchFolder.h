#pragma once
// A data folder of a tool's own, removed when it ends: a bot run reads no save and leaves none
// behind, and a developer panel plays on copies of the player's files and leaves them as they were.
#include <string>

namespace hexfall {

class ScratchFolder {
public:
    ScratchFolder();  // path() is empty when no folder could be made
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // Copies the regular files at the top of `folder` (the save, its backup, the preferences);
    // a missing folder has none. False, with the reason, when one cannot be copied.
    bool CopyFilesFrom(const std::string& folder, std::string& error);

private:
    std::string path_;
};

}  // namespace hexfall
