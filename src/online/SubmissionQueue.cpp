/*
 * Keeps runs waiting to be sent as one file each, named by a hash of the replay, with the file
 * times giving the order. Add writes a marker line followed by the replay, Read checks both marker
 * and hash, and Keys lists the sound entries oldest first while moving damaged ones aside. There
 * is no index in memory: the folder is the whole state, which is how the queue survives a restart.
 */
#include "online/SubmissionQueue.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace hexfall {
namespace {

constexpr char kMagic[] = "hexfall queued run 1\n";
// Leaves out the terminating zero, so the marker takes 21 bytes in the file.
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kMaxEntryBytes = 1u << 20;  // well over a long run's replay

bool IsKey(const std::string& name) {
    if (name.size() != 16) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

SubmissionQueue::SubmissionQueue(std::string folder) : folder_(std::move(folder)) {}

std::string SubmissionQueue::DefaultFolder() { return platform::PersistentDataPath() + "/" + kFolderName; }

// The multiplication wraps at 64 bits, as the hash intends. Padding to 16 digits matters because
// IsKey rejects shorter names; an empty input gives "cbf29ce484222325".
std::string SubmissionQueue::KeyOf(const std::vector<uint8_t>& replay) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (uint8_t b : replay) hash = (hash ^ b) * 0x100000001b3ull;
    return fmt::format("{:016x}", hash);
}

std::string SubmissionQueue::PathOf(const std::string& key) const { return folder_ + "/" + key + ".run"; }

platform::Result<std::string> SubmissionQueue::Add(const std::vector<uint8_t>& replay) {
    const std::string key = KeyOf(replay);
    // The same replay keeps its file and so its place in the queue.
    if (Contains(key)) return platform::Result<std::string>::Ok(key);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return platform::Result<std::string>::Fail("cannot make " + folder_ + ": " + error.message(), platform::IoFault::Unreadable);
    std::vector<uint8_t> bytes;
    bytes.reserve(kMagicSize + replay.size());
    for (size_t i = 0; i < kMagicSize; ++i) bytes.push_back(uint8_t(kMagic[i]));
    bytes.insert(bytes.end(), replay.begin(), replay.end());
    // The queue's order is its files' times: a run queued in the same clock tick as the one
    // before still goes after it.
    std::filesystem::file_time_type newest = std::filesystem::file_time_type::min();
    // The scan runs before the new file is written, so newest describes the other entries alone.
    // With none, it stays at the minimum and the new file's time is left as it is.
    std::filesystem::directory_iterator it(folder_, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".run") continue;
        std::error_code timeError;
        newest = std::max(newest, std::filesystem::last_write_time(it->path(), timeError));
    }
    if (platform::Status written = platform::WriteFileAtomic(PathOf(key), bytes, false); !written)
        return platform::Result<std::string>::Fail(written.error(), platform::IoFault::Unreadable);
    std::error_code timeError;
    // If the newest entry has time T and this file also got T, or less after the clock was set
    // back, it is moved to T plus one microsecond.
    if (std::filesystem::last_write_time(PathOf(key), timeError) <= newest)
        std::filesystem::last_write_time(PathOf(key), newest + std::chrono::microseconds(1), timeError);
    return platform::Result<std::string>::Ok(key);
}

bool SubmissionQueue::Contains(const std::string& key) const {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(key), error);
}

platform::Result<std::vector<uint8_t>> SubmissionQueue::Read(const std::string& key) const {
    auto bytes = platform::ReadFileBytes(PathOf(key), kMaxEntryBytes);
    if (!bytes) return bytes;
    const std::vector<uint8_t>& all = bytes.value();
    // A file holding just the marker is refused too, since it has no replay.
    if (all.size() <= kMagicSize || std::memcmp(all.data(), kMagic, kMagicSize) != 0)
        return platform::Result<std::vector<uint8_t>>::Fail("not a queued run");
    std::vector<uint8_t> replay(all.begin() + long(kMagicSize), all.end());
    // Hashing again catches changed bytes as well as a file renamed to another key.
    if (KeyOf(replay) != key) return platform::Result<std::vector<uint8_t>>::Fail("its bytes do not match its name");
    return platform::Result<std::vector<uint8_t>>::Ok(std::move(replay));
}

// Reads and hashes each entry in full, so a call costs disk work in proportion to the queue. It
// also changes the folder when it finds damage, which is why it is not const.
std::vector<std::string> SubmissionQueue::Keys() {
    struct Entry {
        std::filesystem::file_time_type when;
        std::string key;
    };
    std::vector<Entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder_, error), end;
    for (; !error && it != end; it.increment(error)) {
        const auto& path = it->path();
        if (path.extension() != ".run" || !IsKey(path.stem().string())) continue;
        const std::string key = path.stem().string();
        auto read = Read(key);
        if (!read) {
            // The new name no longer ends in ".run", so later scans pass over it and one bad file
            // cannot block the runs behind it.
            auto moved = platform::MoveAsideNoReplace(path.string(), path.string() + ".damaged");
            platform::Log::Warning("a queued run is damaged (" + read.error() + "): " +
                                   (moved ? "kept as " + moved.value() : path.string() + " left in place") +
                                   "; the other queued runs are kept");
            continue;
        }
        std::error_code timeError;
        entries.push_back({std::filesystem::last_write_time(path, timeError), key});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.when != b.when ? a.when < b.when : a.key < b.key; });
    std::vector<std::string> keys;
    for (auto& e : entries) keys.push_back(e.key);
    return keys;
}

void SubmissionQueue::Remove(const std::string& key) {
    std::error_code error;
    // A file that is already gone is not an error. One that cannot be removed is listed by Keys
    // again.
    std::filesystem::remove(PathOf(key), error);
    if (error) platform::Log::Warning("a sent run stays in the queue: " + error.message());
}

}  // namespace hexfall
