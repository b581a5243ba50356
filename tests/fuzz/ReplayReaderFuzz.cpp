// The replay reader on arbitrary bytes: no crash; a refusal says why; whatever it accepts is
// written back and reads back as the same replay.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "platform/core/Log.h"
#include "replay/Replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    auto read = hexfall::DecodeReplay(bytes);
    if (!read) {
        if (read.error().empty()) std::abort();
        return 0;
    }
    auto again = hexfall::DecodeReplay(hexfall::EncodeReplay(read.value()));
    if (!again || !(again.value() == read.value())) std::abort();
    platform::Log::Clear();
    return 0;
}
