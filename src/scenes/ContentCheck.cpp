#include "scenes/ContentCheck.h"
#include "ads/AdsContent.h"
#include "game/GameSounds.h"
#include "game/SoundBank.h"
#include "platform/core/Content.h"
#include "scenes/EnemyContent.h"
#include "scenes/HazardsContent.h"
#include "scenes/HeroContent.h"
#include "scenes/HordeContent.h"
#include "scenes/SceneMusic.h"
#include "scenes/SpellTemplates.h"
#include "spells/SpellLibrary.h"

namespace hexfall {

namespace {

// A name the code asks for must be a top-level table of the file; said at the file's first line.
[[noreturn]] void Missing(const char* file, const std::string& name, const char* what) {
    platform::ContentFile::Load(file).root().Fail(name, what);
}

}  // namespace

void CheckGameContent() {
    // Sounds first: the spell records name theirs.
    for (const std::string& name : GameSounds::Names())
        if (!SoundBank::HasEffect(name)) Missing("sfx.toml", name, "is missing: the game plays this sound");
    for (const char* name : {kMainMenuMusic, kGameMusic})
        if (!SoundBank::HasMusic(name)) Missing("music.toml", name, "is missing: a scene plays this music");

    LoadHeroContent();
    HordeContent::Load(EnemyContent::Load());
    HazardsContent::Load();
    LoadAdsContent();
    SpellLibrary spells = SpellLibrary::Load("spells.toml");
    platform::ContentFile templates = platform::ContentFile::Load("spell_templates.toml");
    CheckSpellTemplates(templates.root(), [&spells](const std::string& asset) { return spells.Find(asset); });
}

}  // namespace hexfall
