/*
 * Replaces whole files so that a crash or a full disk leaves the old content in place, and reads
 * whole files under a size limit. A write follows links to the real file, fills and flushes a
 * temporary beside it, refreshes the backup if asked, and only then renames the temporary over the
 * file. Other functions clear temporaries left by a killed process and move a file to a free name.
 * Failures come back as Status or Result with the reason in words, and a failed write removes its
 * own temporary.
 */
#include "platform/io/AtomicFile.h"
#include "platform/io/FileSync.h"
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fmt/format.h>
#include "platform/core/Log.h"

namespace platform {
namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

bool g_diskFull = false;

// Gives a folder that can be opened or put before a name: "save" gives ".", "/save" gives "/",
// "a/b" gives "a".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Short writes and EINTR are normal; loop until everything is out.
int WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // After a short write the rest follows: 3000 of 8192 bytes written leaves 5192, starting
        // at data + 3000.
        data += n;
        size -= size_t(n);
    }
    return 0;
}

// Some file systems cannot fsync a folder (EINVAL); the rename is done either way.
void SyncFolder(const std::string& folder) {
    // Flushing a file covers its content, not its name; the rename lasts through a power cut only
    // once the folder is flushed too.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        Log::Warning(fmt::format("cannot flush folder {}: {}", folder, ErrnoText(errno)));
    ::close(fd);
}

// Renames without replacing: link() refuses an existing name. Falls back to a checked
// rename where the file system has no hard links.
int RenameNoReplace(const std::string& from, const std::string& to) {
    // For a moment both names exist, so a crash between the two calls leaves the file under both
    // names rather than under none.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    int e = errno;
    if (e == EEXIST) return e;
    // These errors say that no hard link can be made here, which a plain rename may get round.
    // Anything else, such as a missing source, is a real failure.
    if (e != EPERM && e != ENOTSUP && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS) return e;
    if (Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes `path.bak` a copy of the current `path`, replacing the old backup in one step,
// while `path` itself stays in place. Hard link where possible, byte copy otherwise.
Status RefreshBackup(const std::string& path) {
    if (!Exists(path)) return Status::Ok();
    const std::string bak = path + ".bak";
    // Prepared under a second name because link() cannot replace an existing backup, while
    // rename() can.
    const std::string bakTemp = bak + ".tmp";
    ::unlink(bakTemp.c_str());
    // The link shares the old file's data. When WriteFileAtomic later renames its temporary over
    // path, only the backup still names that data.
    if (::link(path.c_str(), bakTemp.c_str()) != 0) {
        auto old = ReadFileBytes(path);
        if (!old) return Status::Fail("cannot back up " + path + ": " + old.error());
        // Passing false ends the recursion: no backup is made of the backup.
        return WriteFileAtomic(bak, old.value(), false);
    }
    if (::rename(bakTemp.c_str(), bak.c_str()) != 0) {
        int e = errno;
        ::unlink(bakTemp.c_str());
        return Status::Fail(fmt::format("cannot back up {} as {}: {}", path, bak, ErrnoText(e)));
    }
    return Status::Ok();
}

}  // namespace

Status WriteFileAtomic(const std::string& givenPath, const std::vector<uint8_t>& bytes, bool keepBackup) {
    if (givenPath.empty()) return Status::Fail("cannot write a file with an empty name");
    // Renaming over a link would replace the link and leave its target behind for good.
    auto resolved = ResolveFileLinks(givenPath);
    if (!resolved) return Status::Fail(fmt::format("cannot write {}: {}", givenPath, resolved.error()));
    const std::string& path = resolved.value();
    // In the same folder, since rename() cannot cross file systems. The pid keeps two processes
    // from sharing a temporary, and RemoveStaleTemporaries looks for exactly this pattern, so
    // change both together.
    const std::string temp = fmt::format("{}.tmp{}", path, long(::getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Fail(fmt::format("cannot create {}: {}", temp, ErrnoText(errno)));

    // e keeps the first failure through the flush and the close. With the simulation on, an empty
    // write still succeeds, as it needs no space.
    int e = g_diskFull && !bytes.empty() ? ENOSPC : WriteAll(fd, bytes.data(), bytes.size());
    // Must come before the rename, or a power cut could leave path naming content that never
    // reached the disk.
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    // close() is where some file systems first report a full disk.
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) {
        ::unlink(temp.c_str());
        return Status::Fail(fmt::format("cannot write {}: {}", path, ErrnoText(e)));
    }

    // Done after the flush and before the rename: path still names the old content, and a failed
    // backup abandons the write with path untouched.
    if (keepBackup) {
        Status b = RefreshBackup(path);
        if (!b) {
            ::unlink(temp.c_str());
            return b;
        }
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        e = errno;
        ::unlink(temp.c_str());
        return Status::Fail(fmt::format("cannot replace {}: {}", path, ErrnoText(e)));
    }
    SyncFolder(FolderOf(path));
    PersistWrittenFiles();
    return Status::Ok();
}

void SimulateFullDisk(bool full) { g_diskFull = full; }

bool DiskFullSimulated() { return g_diskFull; }

static const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    using R = Result<std::vector<uint8_t>>;
    // Look before opening: opening a FIFO for reading waits for a writer, for ever.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int e = errno;
        return R::Fail(fmt::format("cannot open {}: {}", path, ErrnoText(e)),
                       e == ENOENT ? IoFault::NotFound : IoFault::Unreadable);
    }
    if (!S_ISREG(st.st_mode))
        return R::Fail(fmt::format("cannot read {}: it is {}, not a regular file", path, KindOf(st.st_mode)),
                       IoFault::NotAFile);
    // Non-blocking as well, in case something else was swapped in after the look.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        return R::Fail(fmt::format("cannot open {}: {}", path, ErrnoText(e)),
                       e == ENOENT ? IoFault::NotFound : IoFault::Unreadable);
    }
    // Asked again on the open descriptor, because the name may by now lead to another file than
    // the one stat() saw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return R::Fail(fmt::format("cannot read {}: not a regular file", path), IoFault::NotAFile);
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return R::Fail(fmt::format("cannot read {}: {} bytes is more than the {} expected at most",
                                   path, uint64_t(st.st_size), maxBytes), IoFault::TooLarge);
    }
    std::vector<uint8_t> bytes;
    // The size only guides the reservation; the loop reads to the end of the file, whatever its
    // length is by then.
    bytes.reserve(size_t(st.st_size));
    uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return R::Fail(fmt::format("cannot read {}: {}", path, ErrnoText(e)), IoFault::Unreadable);
        }
        if (n == 0) break;
        // Tested before the insert, so bytes never outgrows maxBytes: with a limit of 10000 and
        // 8192 held, a read of 1808 passes and one of 1809 fails.
        if (bytes.size() + size_t(n) > maxBytes) {  // grew while we read it
            ::close(fd);
            return R::Fail(fmt::format("cannot read {}: larger than {} bytes", path, maxBytes), IoFault::TooLarge);
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return R::Ok(std::move(bytes));
}

Result<std::string> ResolveFileLinks(const std::string& path) {
    using R = Result<std::string>;
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // A missing name also ends the walk with success, so a write through a dangling link
        // creates the link's target.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return R::Ok(p);
        // One byte more than lstat() reported: readlink() cuts a long target silently, so a full
        // buffer is the sign that the link grew. A reported size of 0 gives 256 bytes.
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) return R::Fail(fmt::format("cannot read the link {}: {}", p, ErrnoText(errno)), IoFault::Unreadable);
        if (size_t(n) >= buf.size()) return R::Fail(fmt::format("the link {} changed while read", p), IoFault::Unreadable);
        std::string target(buf.data(), size_t(n));
        if (target.empty()) return R::Fail(fmt::format("the link {} is empty", p), IoFault::Unreadable);
        // A relative target counts from the link's own folder: /data/save linking to real/save
        // gives /data/real/save.
        p = target.front() == '/' ? target : FolderOf(p) + "/" + target;
    }
    return R::Fail(fmt::format("{}: too many levels of symbolic links", path), IoFault::Unreadable);
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& path) {
    std::vector<std::string> removed;
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Our own names only: the base, an optional ".bak", ".tmp", then digits (a pid) or nothing.
    auto ours = [&](const std::string& name) {
        for (const std::string& stem : {base + ".tmp", base + ".bak.tmp"}) {
            if (name.compare(0, stem.size(), stem) != 0) continue;
            // An empty tail passes as digits: save.tmp and save.tmp42 match, save.tmp4x does not.
            bool digits = true;
            for (size_t i = stem.size(); i < name.size(); ++i) digits = digits && name[i] >= '0' && name[i] <= '9';
            if (digits) return true;
        }
        return false;
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    // Names are gathered first and deleted after closedir(), so the folder does not change while
    // it is being listed.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (ours(name)) names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string full = folder + "/" + name;
        struct stat st;
        // lstat() does not follow links, so a link or folder that happens to have a matching name
        // is left alone.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) removed.push_back(full);
        else Log::Warning(fmt::format("cannot remove the unfinished save {}: {}", full, ErrnoText(errno)));
    }
    return removed;
}

// Tries target, then target.1 up to target.999, with RenameNoReplace reporting a taken name as
// EEXIST. Only that error moves on to the next number; any other ends the search at once.
Result<std::string> MoveAsideNoReplace(const std::string& path, const std::string& target) {
    using R = Result<std::string>;
    for (int i = 0; i < 1000; ++i) {
        std::string name = i == 0 ? target : fmt::format("{}.{}", target, i);
        int e = RenameNoReplace(path, name);
        if (e == 0) return R::Ok(name);
        if (e != EEXIST) return R::Fail(fmt::format("cannot move {} to {}: {}", path, name, ErrnoText(e)));
    }
    return R::Fail(fmt::format("cannot move {} aside: {} and its numbered copies are all taken", path, target));
}

}  // namespace platform
