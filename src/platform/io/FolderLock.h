#pragma once
// An advisory lock on a folder (flock on the folder itself), so two processes never write
// the same save at once. Held until the object is destroyed or the process ends; the
// kernel drops it even when the process is killed.
#include <chrono>
#include <string>
#include <vector>
#include "platform/io/Result.h"

namespace platform {

class FolderLock {
public:
    // Takes the lock, retrying until `wait` has passed. Fails with a message naming the
    // folder when another process holds it (fault Busy) or the folder cannot be opened.
    static Result<FolderLock> Acquire(const std::string& folder, std::chrono::milliseconds wait);
    // All of `folders` or none, within one `wait`. Names of one folder (a link, "a/../a")
    // count once, and the locks are taken in one fixed order, so two holders of the same
    // set never wait on each other in a circle.
    static Result<FolderLock> Acquire(const std::vector<std::string>& folders, std::chrono::milliseconds wait);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool held() const { return !fds_.empty(); }

private:
    void Release();
    std::vector<int> fds_;
};

}  // namespace platform
