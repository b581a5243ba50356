/*
 * Builds a fresh level-up scene for each test and gives the test short ways to drive it. SetUp
 * makes the spell templates first, then the manager that lists them, the level system and the
 * panels that connect the two, and ends with one engine step so that start-up code has run before
 * the test body. From there a test sets ownership and levels, gains experience and steps frames,
 * then reads the manager, the cards or the pools. Templates are the handles throughout, while
 * levels and pools are keyed by the spell record behind each template.
 */
#pragma once
// A small game scene for the level-up code: twelve base and four unique spell templates, the
// spell manager, the level system and the real level-up panels, with no hero and no enemies.
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "enemies/EnemiesInRange.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "progression/LevelSystem.h"
#include "progression/OwnedSpells.h"
#include "progression/OwnedSpellSlot.h"
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "progression/SpellUpgradeButton.h"
#include "scenes/LevelUpPanels.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "spells/SpellPool.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall::test {

// A spell behaviour that only counts how often its object was switched on.
class CountingSpell : public SpellBehaviour {
public:
    int activations = 0;
    // Counts first and then passes the call on, so the spell still activates as the base class
    // would have it.
    void OnActivate() override {
        ++activations;
        SpellBehaviour::OnActivate();
    }
};

class ProgressionTest : public ::testing::Test {
protected:
    // At 60 frames a second, 30 frames are half a second, which is how the tests turn timings into
    // frame counts.
    static constexpr float kFrame = 1.0f / 60;

    // Base spells in the manager's named order; the last flag marks auras.
    struct SpellSetup {
        const char* name;
        bool aura;
    };
    // The order is part of the setup: base[i] is made from kBase[i], and the recipes and tests
    // pick spells by that index.
    static inline const SpellSetup kBase[12] = {
        {"Fireball", false},   {"FireOrbit", false},   {"Meteor", false},      {"IceLance", false},
        {"Blizzard", false},   {"IceBomb", false},     {"EarthStomp", false},  {"Earthquake", false},
        {"EarthShield", true}, {"ChainLightning", false}, {"Tornado", false}, {"LightningShield", true},
    };
    static inline const SpellSetup kUnique[4] = {
        {"LaserBeam", true}, {"SolarAura", true}, {"DarkHand", false}, {"BlackHole", false}};

    platform::Engine engine;
    std::deque<SpellRecord> records;  // stable addresses: records are compared by identity
    std::vector<platform::SceneObject*> base, uniques;
    platform::SceneObject* anchor = nullptr;
    // Stays null until PutEnemyInRange is first called.
    platform::SceneObject* enemy = nullptr;
    SpellManager* manager = nullptr;
    LevelSystem* levels = nullptr;
    platform::Button* skillTreeButton = nullptr;
    LevelUpPanelRefs refs;

    // Adds a record and returns a template whose copies point to it. The record must keep its
    // address, since the template's builder holds the pointer and levels are looked up by it.
    platform::SceneObject* MakeSpell(const SpellSetup& setup, int startLevel) {
        SpellRecord& r = records.emplace_back();
        r.abilityName = setup.name;
        r.assetName = setup.name;
        r.abilityLevel = startLevel;
        r.aSprite = std::string("sprites/icons/spell_") + setup.name + ".svg";
        r.abilityBorder = std::string("sprites/icons/border_") + setup.name + ".svg";
        r.abilityBG = std::string("sprites/icons/card_bg_") + setup.name + ".svg";
        r.colorCode = "#FF8000";
        r.abilityCooldown = 2;
        r.abilityType = setup.aura ? AbilityType::Aura : AbilityType::Projectile;
        r.Description = {std::string(setup.name) + " first", std::string(setup.name) + " second"};
        r.upgradeDescription = std::string(setup.name) + " grows";
        // The builder captures this pointer by value; a captured reference to the local pointer
        // would dangle once MakeSpell returns.
        const SpellRecord* rec = &r;
        return engine.CreateTemplate(setup.name, [rec](platform::SceneObject& root) {
            root.AddComponent<CountingSpell>()->spell = rec;
        });
    }

    void SetUp() override {
        // A fixed seed makes the random draws the same in every run.
        engine.random().Seed(1234);
        // Only the fireball starts at level 1, matching the lists below, where it is the one spell
        // owned. Building a std::string compares the text; two const char* would compare
        // addresses.
        for (const auto& s : kBase) base.push_back(MakeSpell(s, s.name == std::string("Fireball") ? 1 : 0));
        for (const auto& s : kUnique) uniques.push_back(MakeSpell(s, 1));
        platform::SceneObject* hero = engine.CreateObject("Hero");
        anchor = engine.CreateObject("AuraAnchor", hero);
        platform::SceneObject* m = engine.CreateObject("AbilityManager");
        manager = m->AddComponent<SpellManager>();
        manager->baseAbilities = base;
        manager->uniqueAbilities = uniques;
        manager->unlockedAbilities = {base[0]};
        manager->abilityCheckList = {base[0]};
        manager->playerAura = anchor;
        manager->allBase = base;
        // Each unique is paired with the three base spells it needs, and each base spell serves
        // exactly one unique. The first entry, for example, is LaserBeam from FireOrbit, Meteor
        // and ChainLightning.
        manager->uniqueRecipes = {{uniques[0], {base[1], base[2], base[9]}},
                                  {uniques[1], {base[7], base[11], base[6]}},
                                  {uniques[2], {base[3], base[0], base[8]}},
                                  {uniques[3], {base[5], base[10], base[4]}}};
        levels = engine.CreateObject("LevelSystem")->AddComponent<LevelSystem>();
        platform::SceneObject* treeButton = engine.CreateObject("SkillTreeButton");
        skillTreeButton = treeButton->AddComponent<platform::Button>();
        GameSceneContext ctx{engine};
        ctx.hero = hero;
        ctx.auraAnchor = anchor;
        // Building fills refs, and connecting reads them, so the two calls cannot change places.
        BuildLevelUpPanels(ctx, refs);
        ConnectLevelUpPanels(refs, *levels, *manager, skillTreeButton);
        engine.Step(kFrame);  // first frames: pools, level table, level system start-up
    }

    // The enemies in range are shared by the whole program, so an enemy left there would reach the
    // next test after its engine is gone.
    void TearDown() override { EnemiesInRange::Clear(); }

    const SpellRecord* Rec(platform::SceneObject* t) const { return SpellManager::RecordOf(t); }
    int32_t Level(platform::SceneObject* t) const { return manager->LevelOf(Rec(t)); }
    // Writes the level alone; the lists of owned and upgradeable spells stay as they are. Own sets
    // both.
    void SetLevel(platform::SceneObject* t, int32_t level) { manager->abilityLevelData[Rec(t)] = level; }

    // dt is real time: with the time scale at 0 the frames still count towards real-time waits.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // An enemy in range lets firing routines release their first volley.
    void PutEnemyInRange() {
        if (!enemy) enemy = engine.CreateObject("Enemy");
        EnemiesInRange::Add(enemy);
    }
    // Looks up with find so that asking never adds an entry; a spell without a pool and one with
    // an empty pool both give 0.
    size_t PoolSize(platform::SceneObject* t) {
        auto& db = SpellPool::Instance()->AbilityDataBase;
        auto it = db.find(Rec(t));
        return it == db.end() ? 0 : it->second.size();
    }
    // Gains exactly what the next level needs and waits out the half real second.
    void OpenLevelUp() {
        // AddExperience multiplies the gain, so the missing amount is divided first: with 880
        // missing and a multiplier of 1.25, 704 is passed and 880 counted.
        levels->AddExperience((levels->neededXP - levels->totalXP) / levels->experienceMultiplier);
        Frames(31);
        // A failed ASSERT leaves only this helper, not the test that called it. On success the
        // game is still stopped, so the caller closes the panel and calls ResumeGame to go on.
        ASSERT_TRUE(refs.levelUpPanel->activeSelf());
    }
    // Owns `owned` (in order) with the given levels; spells below 5 stay upgradeable.
    void Own(const std::vector<std::pair<platform::SceneObject*, int32_t>>& owned) {
        manager->unlockedAbilities.clear();
        manager->abilityCheckList.clear();
        // With levels 5 and 3 for two base spells, both are owned, only the second stays
        // upgradeable, and the first leaves baseAbilities. A later call does not put it back
        // there, nor does it reset the levels of spells no longer owned.
        for (auto [t, level] : owned) {
            manager->unlockedAbilities.push_back(t);
            SetLevel(t, level);
            if (level < 5) manager->abilityCheckList.push_back(t);
            else std::erase(manager->baseAbilities, t);
        }
    }
    // Gives the templates in card order, as the cards hold them at the moment of the call.
    std::vector<platform::SceneObject*> Offered() const {
        std::vector<platform::SceneObject*> out;
        for (auto* c : refs.cards) out.push_back(c->buttonAbility);
        return out;
    }
    // The child's name is the card's index between "SpellCard" and the part, so the part must
    // match the panel's own naming exactly.
    platform::TextLabel* CardLabel(int card, const char* part) const {
        return refs.cards[size_t(card)]->object().FindChild("SpellCard" + std::to_string(card) + part)
            ->GetComponent<platform::TextLabel>();
    }
};

}  // namespace hexfall::test
