#pragma once
// When a tier's spawning begins, in seconds from its spawner's first frame, and the name its
// delayed call goes by (kept for the log).
#include <cstdint>

namespace hexfall {

struct TierStart {
    int32_t tier;
    float at;
    const char* name;
};

}  // namespace hexfall
