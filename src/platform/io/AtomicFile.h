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
Status WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, bool keepBackup);

// Reads a whole file. A missing file fails with notFound() set; a file larger than
// `maxBytes` fails rather than being read into memory.
Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes = 16u << 20);

// Moves `path` to `target`, or to `target.1`, `target.2`, ... if that is taken; never
// replaces an existing file. Returns the name it was moved to.
Result<std::string> MoveAsideNoReplace(const std::string& path, const std::string& target);

}  // namespace platform
