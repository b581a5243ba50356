// The replay reader on arbitrary bytes: no crash; a refusal says why; whatever it accepts is
// written back and reads back as the same replay. An input whose first byte is even is taken as
// a payload and sealed into a well-formed file first (packed, its checksum right), so the
// payload's reader is fuzzed too and not only the checksum that guards it.
#include <zlib.h>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "platform/core/Log.h"
#include "replay/Replay.h"

namespace {
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// "HXRP", the format, the checksum of what follows it, the payload's length, the packed payload.
std::vector<uint8_t> Sealed(const uint8_t* payload, size_t size) {
    constexpr size_t kPrefix = 13;
    uLongf packed = compressBound(uLong(size));
    std::vector<uint8_t> out(kPrefix + packed);
    compress2(out.data() + kPrefix, &packed, payload, uLong(size), 1);
    out.resize(kPrefix + packed);
    out[0] = 'H', out[1] = 'X', out[2] = 'R', out[3] = 'P', out[4] = hexfall::kReplayFormat;
    PutU32(out, 9, uint32_t(size));
    PutU32(out, 5, uint32_t(crc32(crc32(0L, Z_NULL, 0), out.data() + 9, uInt(out.size() - 9))));
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> bytes = data[0] % 2 == 0 ? Sealed(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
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
