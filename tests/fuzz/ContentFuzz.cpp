// The content loaders on arbitrary text: each either reads it or throws a ContentError
// naming the file; nothing else may escape and nothing may crash.
#include <cstdint>
#include <optional>
#include <string>
#include "ads/AdsContent.h"
#include "meta/SpellBookRecord.h"
#include "platform/audio/AudioContent.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "scenes/EnemyContent.h"
#include "scenes/HeroContent.h"
#include "spells/SpellLibrary.h"

namespace {

template <class F>
void Try(F&& load) {
    try {
        load();
    } catch (const platform::ContentError&) {
        // the expected answer to bad content
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hexfall;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<platform::ContentFile> file;
    try {
        file.emplace(platform::ContentFile::Parse(text, "content/fuzz.toml"));
    } catch (const platform::ContentError&) {
        platform::Log::Clear();
        return 0;
    }
    const platform::ContentFile& f = *file;
    Try([&] { EnemyContent::From(f); });
    Try([&] { EnemyContent::TemplatesFrom(f); });
    Try([&] { SpellLibrary::Parse(text, "content/fuzz.toml"); });
    Try([&] { ParseHeroContent(f.root()); });
    Try([&] { ParseAdsContent(f.root()); });
    Try([&] { SpellBookRecord::FromTable(f.root(), "Fuzz"); });
    Try([&] { platform::LoadSfxLibrary(f.root().raw(), "content/fuzz.toml"); });
    Try([&] { platform::LoadMusicLibrary(f.root().raw(), "content/fuzz.toml"); });
    // The in-memory log would otherwise grow with every input and look like a leak.
    platform::Log::Clear();
    return 0;
}
