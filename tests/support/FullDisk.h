#pragma once
// The disk is full for one scope: every write that needs new space fails as it would.
#include "platform/io/AtomicFile.h"

namespace testing_support {

struct FullDisk {
    FullDisk() { platform::SimulateFullDisk(true); }
    ~FullDisk() { platform::SimulateFullDisk(false); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace testing_support
