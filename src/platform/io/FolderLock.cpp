/*
 * Holds an exclusive flock through an open folder descriptor, so owning the descriptor is owning
 * the lock. Acquire opens the folder and polls until it gets the lock or the deadline passes;
 * moves hand the descriptor on, and the destructor closes it.
 */
#include "platform/io/FolderLock.h"
#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <fmt/format.h>

namespace platform {

Result<FolderLock> FolderLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
    using R = Result<FolderLock>;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return R::Fail(fmt::format("cannot lock the data folder {}: {}", folder, std::strerror(errno)),
                       errno == ENOENT ? IoFault::NotFound : IoFault::Unreadable);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB returns at once instead of blocking, which lets the loop keep to the deadline.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FolderLock lock;
            lock.fd_ = fd;
            return R::Ok(std::move(lock));
        }
        int e = errno;
        if (e == EINTR) continue;
        if (e != EWOULDBLOCK) {
            ::close(fd);
            return R::Fail(fmt::format("cannot lock the data folder {}: {}", folder, std::strerror(e)),
                           IoFault::Unreadable);
        }
        // Tested after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return R::Fail(fmt::format("the data folder {} is in use by another running game or save command", folder),
                   IoFault::Busy);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far; setting the source to -1 below keeps it from closing the
        // new descriptor.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace platform
