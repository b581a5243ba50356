// The save reader on arbitrary bytes: it must never crash, and whatever it accepts must
// survive being written again (read back equal, and the writing is a fixed point).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "meta/SaveDefaults.h"
#include "meta/SaveFile.h"
#include "meta/SaveRanges.h"
#include "platform/io/Nrbf.h"
#include "platform/core/Log.h"

namespace {

bool SameRecord(const platform::NrbfClass& a, const platform::NrbfClass& b) {
    if (a.className != b.className || a.libraryName != b.libraryName || a.members.size() != b.members.size())
        return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const auto &x = a.members[i], &y = b.members[i];
        if (x.name != y.name || x.type != y.type) return false;
        if (x.type == platform::NrbfPrimitive::Int32 ? x.intValue != y.intValue
                                                     : std::memcmp(&x.floatValue, &y.floatValue, 4) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hexfall;
    // The stream layer alone: what it reads, it writes back the same.
    auto record = platform::ReadNrbf(data, size);
    if (record) {
        auto again = platform::ReadNrbf(platform::WriteNrbf(record.value()));
        if (!again || !SameRecord(again.value(), record.value())) std::abort();
    }

    const std::vector<uint8_t> bytes(data, data + size);
    auto save = DecodeSave(bytes);
    if (!save) return 0;
    if (!record) std::abort();  // a save is always a valid stream
    const std::vector<uint8_t> written = EncodeSave(save.value());
    auto back = DecodeSave(written);
    if (!back || !SameBits(back.value(), save.value())) std::abort();
    if (EncodeSave(back.value()) != written) std::abort();

    // Bringing into range lands in range, and a second pass changes nothing.
    PlayerData_Storage ranged = save.value();
    BringIntoRange(ranged, SaveDefaults{});
    if (!BringIntoRange(ranged, SaveDefaults{}).empty()) std::abort();
    if (ranged.totalGold < 0 || ranged.ownRevive < 1 || ranged.ownRevive > 2 || ranged.reviveUpgradeCost < 1) std::abort();
    // The in-memory log would otherwise grow with every input and look like a leak.
    platform::Log::Clear();
    return 0;
}
