// The spells of the game scene: records, sounds, templates, pools and the spell manager.
#include <memory>
#include <algorithm>
#include "game/Player.h"
#include "game/RunSettings.h"
#include "game/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Content.h"
#include "scenes/GameScene.h"
#include "scenes/SpellTemplates.h"
#include "spells/PooledSpellSound.h"
#include "spells/SpellLibrary.h"
#include "spells/SpellManager.h"
#include "spells/SpellPool.h"
#include "spells/SpellRecord.h"
#include "spells/behaviours/SpellBehaviour.h"
#include "spells/SpellSoundPool.h"
#include "progression/LevelSystem.h"
#include "scenes/LevelUpPanels.h"
#include "progression/SkillTreeUI.h"

namespace hexfall {

using namespace platform;

namespace {
// Keeps the scene's spell records alive as long as the scene: everything holds them by address.
class SpellRecords : public Behaviour {
public:
    // Every record pointer BuildSpells hands out is taken from this stored library, after the
    // move, so this component has to outlive all that hold one.
    explicit SpellRecords(SpellLibrary lib) : library(std::move(lib)) { SetSteps(0); }
    SpellLibrary library;
};
// Debug runs that look at spells: the level-up panel would cover them.
class HoldLevel : public Behaviour {
public:
    LevelSystem* levels = nullptr;
    // Reads levels once, when the object is created for real, so the pointer must be set while the
    // object is still inactive.
    void OnCreate() override {
        if (levels) levels->maxLevel = true;
    }
};

// A debug run owns the spells of RunSettings from the start, as if learned and upgraded.
void ApplyStartSpells(SpellManager& m, const SpellTemplateSet& set) {
    // Compares template pointers, not names.
    auto has = [](const std::vector<SceneObject*>& list, SceneObject* t) { return std::find(list.begin(), list.end(), t) != list.end(); };
    for (auto& [name, level] : RunSettings::Current().startSpells) {
        SceneObject* t = set.Get(name);
        // Get answers null for an unknown name; an entry that yields no record is skipped without
        // an error.
        const SpellRecord* record = SpellManager::RecordOf(t);
        if (!record) continue;
        // Set for uniques and base spells alike, before the two paths part.
        m.startLevels[record] = level;
        // An owned unique goes into lockedUniquesList alone; it never joins the unlocked or check
        // lists.
        if (has(set.unique, t)) {
            if (!has(m.lockedUniquesList, t)) m.lockedUniquesList.push_back(t);
            continue;
        }
        // BuildSpells has already listed base spells whose record starts above level 0, so each
        // push is guarded. A spell with record level 1 and start level 3 stays listed once and
        // only its startLevels entry changes.
        if (!has(m.unlockedAbilities, t)) m.unlockedAbilities.push_back(t);
        if (!has(m.abilityCheckList, t)) m.abilityCheckList.push_back(t);  // the manager drops those at 5
    }
}
}  // namespace

// Wires the spell objects in dependency order: records, templates, sound pool, spell pool,
// manager, level system. The manager and level system stay inactive and are queued in
// startAfterHero, so their lists and references are complete before they run.
void BuildSpells(GameSceneContext& ctx) {
    Engine& e = ctx.engine;
    SceneObject* holder = e.CreateObject("SpellRecords");
    auto* records = holder->AddComponent<SpellRecords>(SpellLibrary::Load("spells.toml"));
    SpellLibrary& lib = records->library;
    // Has to run while the records are still being set up; a spell without a sound name keeps its
    // default skillAudio.
    for (auto& r : lib.records()) {
        std::string sound = lib.SoundName(r.get());
        if (!sound.empty()) r->skillAudio = SoundBank::Effect(sound);
    }

    ContentFile templates = ContentFile::Load("spell_templates.toml");
    // The lookup captures lib by reference, which is valid because the library belongs to the
    // holder component.
    SpellTemplateSet set = BuildSpellTemplates(e, templates.root(), [&lib](const std::string& asset) { return lib.Find(asset); });

    // The sound copies: one template, copied 20 times per spell by the audio manager.
    SceneObject* soundTemplate = e.CreateTemplate(
        "SpellSound",
        [](SceneObject& o) {
            o.AddComponent<AudioSource>()->group = "SFX";
            o.AddComponent<PooledSpellSound>();
        },
        false);
    SceneObject* audioObj = e.CreateObject("AudioManager");
    audioObj->SetActive(false);  // filled in before its creation step runs
    auto* audio = audioObj->AddComponent<SpellSoundPool>();
    audio->soundTemplate = soundTemplate;
    for (auto& r : lib.records()) audio->abilities.push_back(r.get());

    SceneObject* poolerObj = e.CreateObject("AbilityPooler");
    auto* pooler = poolerObj->AddComponent<SpellPool>();

    SceneObject* managerObj = e.CreateObject("AbilityManager");
    managerObj->SetActive(false);
    auto* manager = managerObj->AddComponent<SpellManager>();
    pooler->abilityManagerRef = manager;
    manager->rules = lib.rules();
    // Two separate copies of one list: removing a spell from baseAbilities leaves allBase whole.
    manager->baseAbilities = set.base;
    manager->allBase = set.base;
    manager->uniqueAbilities = set.unique;
    // Turns the spell names of each recipe into template pointers, keeping the order of the
    // recipes and of their needs.
    for (const UniqueEntry& u : set.recipes) {
        UniqueRecipe recipe{set.Get(u.spell), {}};
        for (const std::string& n : u.needs) recipe.needs.push_back(set.Get(n));
        manager->uniqueRecipes.push_back(std::move(recipe));
    }
    // The base spells with a starting level are owned from the start.
    for (SceneObject* t : set.base) {
        const SpellRecord* r = SpellManager::RecordOf(t);
        // A record at level 0 is left out of both lists, so it is known to the manager but not
        // owned.
        if (r && r->abilityLevel > 0) {
            manager->unlockedAbilities.push_back(t);
            manager->abilityCheckList.push_back(t);
        }
    }
    manager->playerAura = ctx.auraAnchor;
    // Comes after the loop above so that its duplicate tests see the spells already owned.
    ApplyStartSpells(*manager, set);
    if (ctx.player) {
        // The player gets the address of the manager's own list, so spells learned later show up
        // there without another call.
        ctx.player->ownedSpells = &manager->unlockedAbilities;
        ctx.player->shieldTemplate = set.Get("EarthShield");
        // Without an EarthShield template, or without a behaviour on it, shieldReturn is left as
        // it was.
        if (auto* shield = ctx.player->shieldTemplate ? ctx.player->shieldTemplate->GetComponent<SpellBehaviour>() : nullptr)
            ctx.player->shieldReturn = shield->MakeHit(0);
    }

    SceneObject* levelObj = e.CreateObject("LevelSystem");
    levelObj->SetActive(false);
    auto* levels = levelObj->AddComponent<LevelSystem>();
    LevelUpPanelRefs panels;
    BuildLevelUpPanels(ctx, panels);
    ConnectLevelUpPanels(panels, *levels, *manager, nullptr);
    ctx.spellButton = panels.spellButton;
    ctx.upgradePopup = panels.upgradePopup;
    ctx.skillTree = panels.skillTree;
    ctx.skillTreePanel = &panels.skillTree->object();

    // The sound pool has its template and records now and needs nothing from the hero, so it
    // starts here.
    audioObj->SetActive(true);
    ctx.startAfterHero.push_back(managerObj);
    ctx.startAfterHero.push_back(levelObj);
    if (RunSettings::Current().noLevelUps) {
        // Queued behind the level system it changes, and kept inactive until its pointer is set.
        SceneObject* hold = e.CreateObject("HoldLevel");
        hold->SetActive(false);
        hold->AddComponent<HoldLevel>()->levels = levels;
        ctx.startAfterHero.push_back(hold);
    }
}

}  // namespace hexfall
