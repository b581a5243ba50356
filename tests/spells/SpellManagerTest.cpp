/*
 * Checks when the spell manager fires, how many copies it releases, and how spells at level 5
 * unlock unique ones. Templates go into the manager while it is still switched off; StartManager
 * then builds the pools and the level table, after which the tests set levels, call the manager
 * and let time run. Firing is observed from outside: a volley makes copies from a pool active,
 * auras appear as children of the anchor, and unlocks are read from the log.
 */
#include <gtest/gtest.h>
#include "SpellWorld.h"
#include "spells/behaviours/Aura.h"
#include "spells/behaviours/FireOrbit.h"
#include "spells/behaviours/Impact.h"

namespace hexfall::test {
namespace {

using platform::Log;
using platform::SceneObject;

// Impacts stay out for their (long) duration, so the copies out of a pool count the volleys.
class ManagerTest : public SpellWorld {
protected:
    // No radius is passed, so the copies carry no trigger circle; only their number matters here.
    SceneObject* Bolt(const std::string& name, SpellRecord* r) { return Template<Impact>(name, r); }
    size_t Out(const std::string& tpl) { return ActiveChildren(PoolObject(tpl + "Pool")); }
};

TEST_F(ManagerTest, VolleysFollowTheCooldownReducedByTheHero) {
    // The enemy stands 3 units away, inside the range radius of 15. It must be there before
    // start-up, or the first volley would be skipped.
    Still({3, 0});
    player->playerCooldown = 0.2f;
    auto* r = Record("Bolt");
    SceneObject* t = Bolt("Bolt", r);
    // The base list gives the template its pool; the unlocked list makes it fire at start-up
    // without a StartSpell call.
    manager->baseAbilities = {t};
    manager->unlockedAbilities = {t};
    StartManager();
    EXPECT_EQ(Out("Bolt"), 1u) << "first volley at once";
    // 2 s × (1 − 0.2) = 1.6 s: volleys at 1.6 and 3.2, not at 2.0.
    Run(1.55f);
    EXPECT_EQ(Out("Bolt"), 1u);
    Run(0.1f);
    EXPECT_EQ(Out("Bolt"), 2u);
    Run(0.4f);  // 2.05 s
    EXPECT_EQ(Out("Bolt"), 2u);
    // The third volley is due at 2 × 1.6 = 3.2 s, the fourth only at 4.8 s.
    Run(1.2f);  // 3.25 s
    EXPECT_EQ(Out("Bolt"), 3u);
}

TEST_F(ManagerTest, NumberSpellsReleaseTheirLevelLimitedByThePool) {
    Still({3, 0});
    auto* r = Record("Multi", [](SpellRecord& a) { a.isProNumberIncreases = IsProNumberIncreases::Yes; });
    SceneObject* t = Bolt("Multi", r);
    manager->baseAbilities = {t};
    StartManager();
    // Set after start-up, which fills the level table, and before StartSpell, whose first volley
    // already uses it: level 3 gives three copies.
    SetLevel(r, 3);
    manager->StartSpell(t);
    EXPECT_EQ(Out("Multi"), 3u);
    // Leave two in the pool: the next volley releases only those.
    while (pooler->AbilityDataBase[r].size() > 2) pooler->Take(r);
    // Three copies fly and 15 of the remaining 17 were taken by hand. The volley at 2 s wants
    // three and gets the last two: 3 + 15 + 2 = 20, the whole pool. The 100 s duration keeps
    // copies from returning in between.
    Run(2.0f);
    EXPECT_EQ(Out("Multi"), 20u);
    EXPECT_TRUE(pooler->AbilityDataBase[r].empty());
}

TEST_F(ManagerTest, NoVolleyWithoutEnemiesButTheRhythmIsKept) {
    auto* r = Record("Bolt");
    SceneObject* t = Bolt("Bolt", r);
    manager->baseAbilities = {t};
    manager->unlockedAbilities = {t};
    StartManager();
    EXPECT_EQ(Out("Bolt"), 0u);
    Run(0.5f);
    Still({3, 0});  // enters range now: fired at on the next volley time (2 s), not at once
    // 0.5 + 1.4 s plus the frames that Still runs stay below 2 s; the next 0.2 s cross it.
    Run(1.4f);
    EXPECT_EQ(Out("Bolt"), 0u);
    Run(0.2f);
    EXPECT_EQ(Out("Bolt"), 1u);
}

// The twelve base templates and the four uniques with their recipes, as the game authors them.
class UniqueTest : public ManagerTest {
protected:
    // Both maps go by asset name, not display name: "LaserBeam" is the key, "Laser Beam" is what
    // the log shows.
    std::map<std::string, SpellRecord*> rec;
    std::map<std::string, SceneObject*> tpl;
    void SetUp() override {
        ManagerTest::SetUp();
        // With an enemy in range, an unlocked spell can fire its first volley at once.
        Still({3, 0});
        for (const char* n : {"Fireball", "FireOrbit", "Meteor", "IceLance", "Blizzard", "IceBomb", "EarthStomp", "EarthQuake",
                              "EarthShield", "ChainLightning", "Tornado", "LightningShield"}) {
            rec[n] = Record(n);
            // Impact serves for all twelve, whatever they are called, because recipes look at
            // identity and level.
            tpl[n] = Bolt(n, rec[n]);
            manager->baseAbilities.push_back(tpl[n]);
        }
        // The laser is an orbit authored as an aura: an unlock places it under the anchor.
        rec["LaserBeam"] = Record("LaserBeam", [](SpellRecord& a) {
            a.abilityName = "Laser Beam";
            a.abilityType = AbilityType::Aura;
        });
        tpl["LaserBeam"] = Template<FireOrbit>("LaserBeam", rec["LaserBeam"], 0.5f);
        const std::pair<const char*, const char*> others[] = {{"SolarAura", "Solar Aura"}, {"DarkHand", "Dark Hand"}, {"BlackHole", "Black Hole"}};
        for (auto [n, shown] : others) {
            rec[n] = Record(n, [&](SpellRecord& a) {
                a.abilityName = shown;
                a.abilityCooldown = std::string(n) == "DarkHand" ? 3.0f : 5.0f;
            });
            tpl[n] = Bolt(n, rec[n]);
        }
        // The next line replaces the Impact template the loop made. Type and template must both be
        // in place before StartManager, since the type decides whether a pool is built.
        rec["SolarAura"]->abilityType = AbilityType::Aura;
        tpl["SolarAura"] = Template<Aura>("SolarAura", rec["SolarAura"], 1);
        manager->uniqueAbilities = {tpl["LaserBeam"], tpl["SolarAura"], tpl["DarkHand"], tpl["BlackHole"]};
        // Each entry pairs a unique template with the base templates that must all be at level 5.
        manager->uniqueRecipes = {{tpl["LaserBeam"], {tpl["FireOrbit"], tpl["Meteor"], tpl["ChainLightning"]}},
                                  {tpl["SolarAura"], {tpl["EarthQuake"], tpl["LightningShield"], tpl["EarthStomp"]}},
                                  {tpl["DarkHand"], {tpl["IceLance"], tpl["Fireball"], tpl["EarthShield"]}},
                                  {tpl["BlackHole"], {tpl["IceBomb"], tpl["Tornado"], tpl["Blizzard"]}}};
        StartManager();
        // Drops the start-up messages, so the tests count only what their own calls log.
        Log::Clear();
    }
};

TEST_F(UniqueTest, LaserBeamUnlocksOnlyWhenTheThirdSpellReachesFive) {
    SetLevel(rec["Meteor"], 5);
    SetLevel(rec["ChainLightning"], 4);
    SetLevel(rec["FireOrbit"], 5);
    // Only recipes containing the spell passed in are looked at. ChainLightning at 4 blocks this
    // one, so the failure is logged and nothing is placed.
    manager->CheckForUniqueAbilities(tpl["FireOrbit"]);
    EXPECT_EQ(Log::Count("Laser Beam Not Unlocked"), 1u);
    EXPECT_EQ(anchor->childCount(), 0u);
    EXPECT_TRUE(manager->lockedUniquesList.empty());

    SetLevel(rec["ChainLightning"], 5);
    manager->CheckForUniqueAbilities(tpl["ChainLightning"]);
    EXPECT_EQ(Log::Count("Laser Beam Unlocked"), 1u);
    ASSERT_EQ(anchor->childCount(), 1u);
    // The child is a copy and is recognised by its record, while lockedUniquesList holds the
    // template. In spite of its name, that list gains the template at the unlock.
    EXPECT_EQ(SpellManager::RecordOf(anchor->GetChild(0)), rec["LaserBeam"]);
    EXPECT_TRUE(anchor->GetChild(0)->activeSelf());
    EXPECT_EQ(manager->lockedUniquesList, std::vector<SceneObject*>{tpl["LaserBeam"]});
    // Other groups were not checked.
    EXPECT_FALSE(Log::Contains("Dark Hand"));
    EXPECT_FALSE(Log::Contains("Solar Aura"));
}

TEST_F(UniqueTest, DarkHandStartsAFiringRoutineWithItsOwnCooldown) {
    for (const char* n : {"Fireball", "EarthShield", "IceLance"}) SetLevel(rec[n], 5);
    // Dark Hand is not an aura, so the unlock fires it from its pool: once immediately, and again
    // between 2.9 and 3.1 s.
    manager->CheckForUniqueAbilities(tpl["IceLance"]);
    EXPECT_TRUE(Log::Contains("Dark Hand Unlocked"));
    EXPECT_EQ(Out("DarkHand"), 1u);
    Run(2.9f);
    EXPECT_EQ(Out("DarkHand"), 1u);
    Run(0.2f);
    EXPECT_EQ(Out("DarkHand"), 2u) << "Dark Hand's cooldown is 3 s";
    EXPECT_EQ(anchor->childCount(), 0u);
}

// Recipes are data: any spells, any number of them, and a spell may be in two recipes.
TEST_F(UniqueTest, AnyRecipeUnlocksWhenAllItNeedsIsAtFive) {
    // Set after start-up, so recipes are read at the time of the check. Tornado is in both: Black
    // Hole needs nothing else, Dark Hand still lacks Fireball.
    manager->uniqueRecipes = {{tpl["DarkHand"], {tpl["Fireball"], tpl["Tornado"]}},
                              {tpl["BlackHole"], {tpl["Tornado"]}}};
    SetLevel(rec["Tornado"], 5);
    manager->CheckForUniqueAbilities(tpl["Tornado"]);
    EXPECT_EQ(Log::Count("Dark Hand Not Unlocked"), 1u);
    EXPECT_EQ(Log::Count("Black Hole Unlocked"), 1u);
    SetLevel(rec["Fireball"], 5);
    // Dark Hand's recipe is complete by now, but it stays locked until a spell from that recipe is
    // passed in.
    manager->CheckForUniqueAbilities(tpl["Meteor"]);  // in no recipe
    EXPECT_EQ(Log::Count("Dark Hand Unlocked"), 0u);
    manager->CheckForUniqueAbilities(tpl["Fireball"]);
    EXPECT_EQ(Log::Count("Dark Hand Unlocked"), 1u);
    EXPECT_EQ(manager->lockedUniquesList, (std::vector<SceneObject*>{tpl["BlackHole"], tpl["DarkHand"]}));
}

TEST_F(UniqueTest, EachGroupLogsItsOwnFailure) {
    // Tornado is in Black Hole's recipe and EarthStomp in Solar Aura's, so each call reports one
    // unique.
    manager->CheckForUniqueAbilities(tpl["Tornado"]);
    manager->CheckForUniqueAbilities(tpl["EarthStomp"]);
    EXPECT_EQ(Log::Count("Black Hole Not Unlocked"), 1u);
    EXPECT_EQ(Log::Count("Solar Aura Not Unlocked"), 1u);
    EXPECT_EQ(Log::Count("Laser Beam Not Unlocked"), 0u);
    EXPECT_EQ(Log::Count("Dark Hand Not Unlocked"), 0u);
}

TEST_F(UniqueTest, CheckUnlockedSpellsLevel) {
    manager->unlockedAbilities.clear();
    // True means that some owned spell is still below 5; with none owned there is nothing to
    // raise.
    EXPECT_FALSE(manager->CheckUnlockedSpellsLevel()) << "no owned spells";
    manager->unlockedAbilities = {tpl["Fireball"], tpl["Meteor"]};
    SetLevel(rec["Fireball"], 5);
    SetLevel(rec["Meteor"], 4);
    EXPECT_TRUE(manager->CheckUnlockedSpellsLevel());
    SetLevel(rec["Meteor"], 5);
    EXPECT_FALSE(manager->CheckUnlockedSpellsLevel());
    manager->abilityLevelData.erase(rec["Meteor"]);  // missing counts as 0
    EXPECT_TRUE(manager->CheckUnlockedSpellsLevel());
}

TEST_F(UniqueTest, ResetSkillsRebuildsOneAuraObjectPerOwnedAuraAndFiresAgain) {
    // The record turns into an aura after the pools were built, and StartSpell goes by the type it
    // has now: the quake lands under the anchor.
    rec["EarthQuake"]->abilityType = AbilityType::Aura;
    SceneObject* quake = Template<Aura>("EarthQuakeAura", rec["EarthQuake"], 1);
    // Assigned after start-up, so the Fireball has not fired yet; ResetSkills starts it from this
    // list.
    manager->unlockedAbilities = {tpl["Fireball"], quake};
    manager->StartSpell(quake);
    for (const char* n : {"EarthQuake", "EarthStomp", "LightningShield"}) SetLevel(rec[n], 5);
    manager->CheckForUniqueAbilities(tpl["EarthStomp"]);  // Solar Aura under the anchor
    ASSERT_EQ(anchor->childCount(), 2u);
    Log::Clear();

    manager->ResetSkills();
    engine.Step(kStep);  // destruction happens at the end of the frame
    // The count matters beside the set below, which would hide a second object of the same record.
    ASSERT_EQ(anchor->childCount(), 2u);
    std::set<const SpellRecord*> under;
    for (auto* c : anchor->children()) under.insert(SpellManager::RecordOf(c));
    EXPECT_EQ(under, (std::set<const SpellRecord*>{rec["EarthQuake"], rec["SolarAura"]}));
    EXPECT_EQ(Log::Count("ResetSkillsNormal"), 1u) << "the aura is not a firing routine";
    EXPECT_EQ(Log::Count("ResetSkillsUnique"), 0u);
    // The fireball fired at once again: one new copy out (the old one still flies).
    EXPECT_EQ(Out("Fireball"), 1u);
    // One 2 s cooldown later, a second routine for the same spell would show as a further copy.
    Run(2.05f);
    EXPECT_EQ(Out("Fireball"), 2u) << "exactly one routine per spell after a reset";
}

TEST_F(UniqueTest, ResetAuraSkillRestartsTheChildrenOfThatRecord) {
    rec["EarthQuake"]->abilityType = AbilityType::Aura;
    SceneObject* quake = Template<Aura>("EarthQuakeAura", rec["EarthQuake"], 1);
    manager->StartSpell(quake);
    // A second copy of the same record, so the reset has to reach both and not stop at the first.
    manager->StartSpell(quake);
    engine.CreateObject("Plain", anchor);  // no spell behaviour: skipped
    auto* aura = anchor->GetChild(0)->GetComponent<Aura>();
    // This changes the table only; the running aura takes over the 3 through the reset.
    SetLevel(rec["EarthQuake"], 3);
    manager->ResetAuraSkill(rec["EarthQuake"]);
    EXPECT_EQ(Log::Count("Skills are resetted"), 2u);
    EXPECT_EQ(aura->abilityLevel, 3) << "the restart re-reads the level";
    EXPECT_TRUE(anchor->GetChild(0)->activeSelf());
    // No child carries this record, so the count stays at 2.
    manager->ResetAuraSkill(rec["Meteor"]);
    EXPECT_EQ(Log::Count("Skills are resetted"), 2u);
}

}  // namespace
}  // namespace hexfall::test
