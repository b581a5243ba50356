/*
 * Takes exclusive flock() locks on a set of folders, all or none, and holds them through open
 * descriptors. Acquire opens the folders, drops duplicates, sorts the rest and then polls for each
 * lock in turn; a failure on the way closes whatever was opened. On success the descriptors pass
 * to the FolderLock, whose destructor closes them. An empty list succeeds with a lock that holds
 * nothing, so held() is false.
 */
#include "platform/io/FolderLock.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fmt/format.h>

namespace platform {
namespace {

struct OpenFolder {
    std::string name;
    int fd;
    dev_t device;
    ino_t inode;
};

// Waits for one folder's lock until `deadline`; 0 when taken, else the errno (EWOULDBLOCK: busy).
int LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        int e = errno;
        if (e == EINTR) continue;
        if (e != EWOULDBLOCK) return e;
        // Tested after the attempt, so a wait of zero still tries once. The last sleep may overrun
        // the deadline by about 20 ms.
        if (std::chrono::steady_clock::now() >= deadline) return e;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

Result<FolderLock> FolderLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
    return Acquire(std::vector<std::string>{folder}, wait);
}

Result<FolderLock> FolderLock::Acquire(const std::vector<std::string>& folders, std::chrono::milliseconds wait) {
    using R = Result<FolderLock>;
    std::vector<OpenFolder> open;
    auto closeAll = [&] {
        for (const auto& f : open) ::close(f.fd);
    };
    for (const auto& name : folders) {
        int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) != 0) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            int e = errno;
            closeAll();
            return R::Fail(fmt::format("cannot lock the data folder {}: {}", name, std::strerror(e)),
                           e == ENOENT ? IoFault::NotFound : IoFault::Unreadable);
        }
        // A second lock on a folder this process is already locking would wait on itself.
        bool seen = std::any_of(open.begin(), open.end(),
                                [&](const OpenFolder& f) { return f.device == st.st_dev && f.inode == st.st_ino; });
        if (seen) ::close(fd);
        else open.push_back({name, fd, st.st_dev, st.st_ino});
    }
    // Sorted by device and inode, not by name, since two processes may spell the same folders
    // differently.
    std::sort(open.begin(), open.end(), [](const OpenFolder& a, const OpenFolder& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });

    // Fixed once for the whole set: with a wait of 100 ms, a first lock that takes 60 leaves 40
    // for the others.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (const auto& f : open) {
        int e = LockBefore(f.fd, deadline);
        if (e == 0) continue;
        closeAll();  // closing drops the locks already taken
        if (e != EWOULDBLOCK)
            return R::Fail(fmt::format("cannot lock the data folder {}: {}", f.name, std::strerror(e)),
                           IoFault::Unreadable);
        return R::Fail(fmt::format("the data folder {} is in use by another running game or save command", f.name),
                       IoFault::Busy);
    }
    // From here the FolderLock owns the descriptors, so closeAll must no longer run.
    FolderLock lock;
    for (const auto& f : open) lock.fds_.push_back(f.fd);
    return R::Ok(std::move(lock));
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fds_(std::move(other.fds_)) { other.fds_.clear(); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The locks held so far are let go first; overwriting fds_ would leak their descriptors
        // and keep those folders locked.
        Release();
        fds_ = std::move(other.fds_);
        // Leaves other with no descriptors, so its destructor cannot close the ones that moved
        // here.
        other.fds_.clear();
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    for (int fd : fds_) ::close(fd);  // closing the last descriptor releases the lock
    fds_.clear();
}

}  // namespace platform
