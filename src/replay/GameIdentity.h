#pragma once
// What a replay must match to play the same run: the build that made it (its version and
// commit) and the content files it read.
#include <cstdint>
#include <string>

namespace hexfall {

std::string BuildId();
// A digest of every content file, by path and bytes, in path order; computed once.
uint64_t ContentDigest();

}  // namespace hexfall
