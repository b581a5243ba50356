// The preferences reader on arbitrary text: no crash; an unchanged file is written back as
// it was read; a rewrite after a change reads back every value it held.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/io/Preferences.h"
#include "platform/core/Log.h"

namespace {
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Most inputs warn: on stderr they would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::Preferences;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Preferences p("");  // no file: the text is the content
    p.Parse(text);
    if (text.empty() || text.back() == '\n') {
        if (p.Text() != text) std::abort();
    }
    const float music = p.GetFloat("MusicVolume", -1), sfx = p.GetFloat("SFXVolume", -1);
    if (!std::isfinite(music) || !std::isfinite(sfx)) std::abort();

    // Change one key: the other keeps its value, the changed one reads back exactly.
    if (!p.SetFloat("MusicVolume", 0.25f)) std::abort();
    Preferences q("");
    q.Parse(p.Text());
    if (!SameBits(q.GetFloat("MusicVolume", -1), 0.25f)) std::abort();
    if (!SameBits(q.GetFloat("SFXVolume", -1), sfx)) std::abort();
    // The in-memory log would otherwise grow with every input and look like a leak.
    platform::Log::Clear();
    return 0;
}
