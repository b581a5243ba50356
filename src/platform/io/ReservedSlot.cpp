/*
 * Keeps one record in a file of fixed size that is overwritten in place. ReserveSlot fills the
 * file out with zeros, WriteSlot puts a header and the record at its start, ReadSlot checks that
 * header before handing the record back, and ClearSlot zeroes the header alone. Writes into an
 * existing file go through WriteAt, which first makes sure that the file is a slot. Nothing is
 * kept in memory between calls; the file is the only state.
 */
#include "platform/io/ReservedSlot.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fmt/format.h>
#include "platform/io/AtomicFile.h"
#include "platform/io/FileSync.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'H', 'X', 'S', 'L', 'O', 'T', '0', '1'};

uint32_t Checksum(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// Lowest byte first whatever the machine, so 4080 (0x0FF0) is stored as F0 0F 00 00. GetU32 must
// read in the same order.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}

// A file this code made: no larger than a slot, starting empty or with our magic. Any
// other file that happens to have the name is someone else's and is never written.
bool IsSlot(int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || size_t(st.st_size) > kSlotBytes) return false;
    uint8_t head[kSlotHeaderBytes] = {};
    ssize_t n = ::pread(fd, head, sizeof head, 0);
    if (n < 0) return false;
    if (n >= ssize_t(sizeof kMagic) && std::memcmp(head, kMagic, sizeof kMagic) == 0) return true;
    // Without the magic, the bytes read (16 at most) must all be zero. A file of no bytes passes,
    // as there is nothing to look at.
    for (ssize_t i = 0; i < n; ++i)
        if (head[i] != 0) return false;
    return true;
}

// Writes `bytes` at `offset` of the slot, growing it only where it must. 0 or an errno
// (EEXIST: a file that is no slot has the name).
int WriteAt(const std::string& path, const std::vector<uint8_t>& bytes, off_t offset) {
    // Never through a link: the slot is ours, beside the save.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat st;
    int e = 0;
    // The first failed check stops the rest, the write loop included. The simulated full disk
    // counts only when the write would end past the file's present size: 100 bytes at offset 0 of
    // a 4096-byte slot still go through.
    if (::fstat(fd, &st) != 0) e = errno;
    else if (!IsSlot(fd, st)) e = EEXIST;
    else if (offset + off_t(bytes.size()) > st.st_size && DiskFullSimulated()) e = ENOSPC;
    size_t done = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from what is done; a call
    // interrupted by a signal is repeated.
    while (e == 0 && done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) e = errno;
        else done += size_t(n);
    }
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    return e;
}

std::string WhyNot(int e) { return e == EEXIST ? "another file has that name; it is left alone" : std::strerror(e); }

}  // namespace

Status ReserveSlot(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return Status::Fail(fmt::format("cannot reserve {}: not a regular file", path));
        if (size_t(st.st_size) == kSlotBytes) return Status::Ok();
        if (size_t(st.st_size) > kSlotBytes)
            return Status::Fail(fmt::format("cannot reserve {}: {}", path, WhyNot(EEXIST)));
        // Grown earlier without a reservation: fill up behind what it holds.
        std::vector<uint8_t> zeros(kSlotBytes - size_t(st.st_size), 0);
        // A file of 100 bytes gets 3996 zeros from offset 100 on; what stands before them is kept.
        if (int e = WriteAt(path, zeros, st.st_size))
            return Status::Fail(fmt::format("cannot reserve {}: {}", path, WhyNot(e)));
        PersistWrittenFiles();
        return Status::Ok();
    }
    return WriteFileAtomic(path, std::vector<uint8_t>(kSlotBytes, 0), false);
}

Status WriteSlot(const std::string& path, const std::vector<uint8_t>& payload) {
    if (payload.size() > kSlotBytes - kSlotHeaderBytes)
        return Status::Fail(fmt::format("cannot write {}: {} bytes do not fit", path, payload.size()));
    // Header and payload go out as one buffer. The end of a longer, older payload may remain
    // behind it; the stored length keeps ReadSlot from returning it.
    std::vector<uint8_t> bytes(kSlotHeaderBytes + payload.size());
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    PutU32(bytes.data() + 8, uint32_t(payload.size()));
    PutU32(bytes.data() + 12, Checksum(payload.data(), payload.size()));
    if (!payload.empty()) std::memcpy(bytes.data() + kSlotHeaderBytes, payload.data(), payload.size());
    if (int e = WriteAt(path, bytes, 0)) return Status::Fail(fmt::format("cannot write {}: {}", path, WhyNot(e)));
    PersistWrittenFiles();
    return Status::Ok();
}

Result<std::vector<uint8_t>> ReadSlot(const std::string& path) {
    using R = Result<std::vector<uint8_t>>;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return R::Fail(fmt::format("{} is not a regular file", path), IoFault::NotAFile);
    auto bytes = ReadFileBytes(path, kSlotBytes);
    if (!bytes) return R::Fail(bytes.ioError());
    const auto& b = bytes.value();
    bool empty = true;
    // Only the header is looked at, since ClearSlot leaves the old payload behind it. A file of no
    // bytes counts as empty too.
    for (size_t i = 0; i < b.size() && i < kSlotHeaderBytes && empty; ++i) empty = b[i] == 0;
    if (empty) return R::Fail(path + " holds nothing", IoFault::NotFound);
    if (b.size() < kSlotHeaderBytes || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0)
        return R::Fail(path + ": not a slot", IoFault::Damaged);
    const size_t size = GetU32(b.data() + 8);
    // The subtraction cannot wrap, as the check above left at least 16 bytes. With 4096 bytes
    // read, a stored length of 4081 is refused.
    if (size > b.size() - kSlotHeaderBytes) return R::Fail(path + ": cut off", IoFault::Damaged);
    std::vector<uint8_t> payload(b.begin() + kSlotHeaderBytes, b.begin() + long(kSlotHeaderBytes + size));
    if (Checksum(payload.data(), payload.size()) != GetU32(b.data() + 12))
        return R::Fail(path + ": checksum does not match, the write was cut off", IoFault::Damaged);
    return R::Ok(std::move(payload));
}

Status ClearSlot(const std::string& path) {
    // Empty already (the usual case after a good save): no write, no flush.
    if (ReadSlot(path).notFound()) return Status::Ok();
    // A damaged slot gets here as well and is emptied like a good one.
    if (int e = WriteAt(path, std::vector<uint8_t>(kSlotHeaderBytes, 0), 0))
        return Status::Fail(fmt::format("cannot empty {}: {}", path, WhyNot(e)));
    PersistWrittenFiles();
    return Status::Ok();
}

}  // namespace platform
