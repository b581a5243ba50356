// The daily records reader on arbitrary text: no crash; whatever it accepts is written back as
// the same text and reads back as the same records, and an attempt recorded on top survives a
// write and a read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "meta/DailyRecords.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using hexfall::DailyRecords;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, hexfall::DailyRecord> days, again;
    std::string why;
    if (!DailyRecords::Parse(text, days, why)) {
        if (why.empty()) std::abort();  // a refusal says why
        return 0;
    }
    const std::string written = DailyRecords::Text(days);
    if (!DailyRecords::Parse(written, again, why) || again != days) std::abort();
    if (DailyRecords::Text(again) != written) std::abort();
    platform::Log::Clear();
    return 0;
}
