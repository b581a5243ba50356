#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/io/Result.h"

namespace platform {

// Writes `bytes` to a temporary file beside `path`, flushes it to disk, then renames it
// over `path` and flushes the folder. At every moment `path` holds either the old or
// the new complete content. With `keepBackup` the previous file (if any) is kept as
// `path + ".bak"`; the backup is replaced only once the new content is safely on disk.
// A symbolic link at `path` is written through: its target gets the new content (and
// the backup beside it), the link itself stays.
Status WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, bool keepBackup);

// For tests of what a full disk loses: while set, every write that needs new space on disk
// fails with ENOSPC, as a full disk's would; writing over space a file already holds works.
void SimulateFullDisk(bool full);
bool DiskFullSimulated();

// Reads a whole file. The fault says why it failed: NotFound, Unreadable, NotAFile
// (refused without blocking: a FIFO or device is never opened for reading) or TooLarge
// (more than `maxBytes`, not read into memory).
Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes = 16u << 20);

// Follows symbolic links at `path` (not in its folders) to the name that really holds
// the file; `path` itself when it is no link. The target need not exist. Fails on a
// link loop or an unreadable link.
Result<std::string> ResolveFileLinks(const std::string& path);

// Removes the temporary files that WriteFileAtomic leaves beside `path` when the
// process is killed mid-write (`path.tmp<pid>`, `path.bak.tmp`, `path.bak.tmp<pid>`).
// Only safe while no other process writes `path`: callers hold the folder's lock.
// Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& path);

// Moves `path` to `target`, or to `target.1`, `target.2`, ... if that is taken; never
// replaces an existing file. Returns the name it was moved to.
Result<std::string> MoveAsideNoReplace(const std::string& path, const std::string& target);

}  // namespace platform
