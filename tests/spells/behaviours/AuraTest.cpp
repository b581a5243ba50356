/*
 * Tests the spells that stay around the hero: what level and upgrades do to their numbers, whom
 * they strike or push, and when orbits switch off and on again. Place puts one under the aura
 * anchor through the manager and returns its behaviour, whose fields and transform the tests read.
 * Activation already does work, so level, save and enemies have to be ready before Place; a later
 * level change is picked up through ResetAuraSkill.
 */
#include <set>
#include <gtest/gtest.h>
#include "../SpellWorld.h"
#include "meta/SaveManager.h"
#include "spells/behaviours/EarthQuake.h"
#include "spells/behaviours/EarthShield.h"
#include "spells/behaviours/FireOrbit.h"
#include "spells/behaviours/LightningShield.h"
#include "spells/behaviours/SolarAura.h"
#include "spells/behaviours/SparkChild.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;

// Auras and orbits live under the aura anchor, placed by the manager.
class AuraTest : public SpellWorld {
protected:
    void SetUp() override {
        SpellWorld::SetUp();
        StartManager();
    }
    // The Aura type makes StartSpell put the copy under the anchor, and the level is set first
    // because the behaviour reads it when it starts. The new copy is the last child, so several
    // can be placed in one test.
    template <class T>
    T* Place(SpellRecord* r, int level, float radius = 2, const std::function<void(SceneObject&, T&)>& extra = {}) {
        r->abilityType = AbilityType::Aura;
        SetLevel(r, level);
        manager->StartSpell(Template<T>(r->assetName, r, radius, extra));
        return anchor->GetChild(anchor->childCount() - 1)->GetComponent<T>();
    }
};

TEST_F(AuraTest, EarthquakeTickAndScaleFollowLevelAndUpgrade) {
    SaveManager save;
    save.cooldownUpgradeLevel = 2;
    // Has to be current before Place, as the tick is checked with no frame in between: the upgrade
    // and level 3 together shorten 1 s to 0.765 s.
    SaveManager::current = &save;
    auto* r = Record("EarthQuake", [](SpellRecord& a) { a.abilityTickRate = 1.0f; });
    auto* quake = Place<EarthQuake>(r, 3);
    EXPECT_NEAR(quake->damageTick.seconds, 0.765f, 1e-5f);
    EXPECT_NEAR(quake->object().localScale().x, 1.3f, 1e-5f);
    // The save is a local, and the static pointer would otherwise dangle in later tests.
    SaveManager::current = nullptr;
}

TEST_F(AuraTest, EarthShieldSetsTheHerosDefencePerLevel) {
    auto* r = Record("EarthShield");
    auto* shield = Place<EarthShield>(r, 3);
    EXPECT_FLOAT_EQ(player->playerDefense, 0.15f);
    SetLevel(r, 4);
    manager->ResetAuraSkill(r);
    // The steps are 0.05 per level: 0.15 at 3, 0.20 at 4. The reset replaces the old value; adding
    // to it would give 0.35.
    EXPECT_FLOAT_EQ(player->playerDefense, 0.20f);
    // One unit away is inside the circle of radius 2, and 1 s is twice the record's 0.5 s tick.
    Enemy* e = Still({1, 0});
    Run(1);
    EXPECT_EQ(e->enemyHealth, 100000) << "the shield deals no damage";
    (void)shield;
}

class ShieldTest : public AuraTest {
protected:
    LightningShield* Shield(int level, SpellRecord** rec = nullptr) {
        auto* r = Record("LightningShield", [](SpellRecord& a) { a.abilityTickRate = 1; a.abilityDuration = 100; });
        if (rec) *rec = r;
        SceneObject* spark = engine.CreateTemplate("Spark", [](SceneObject& o) { o.AddComponent<SparkChild>(); }, false);
        // The fields are set on the template, so a copy has them when it strikes on activation.
        return Place<LightningShield>(r, level, 1, [spark](SceneObject&, LightningShield& s) {
            s.sparkTemplate = spark;
            s.lightningSparkMaxCount = 5;
            s.sparkDuration = 0.3f;
        });
    }
};

TEST_F(ShieldTest, ABurstStrikesLevelManyDifferentEnemies) {
    std::vector<Enemy*> five;
    // From (3, 5) to (7, 5): within the hero's range of 15 but outside the shield's own circle of
    // 1.
    for (int i = 0; i < 5; ++i) five.push_back(Still({3.0f + float(i), 5}));
    Shield(3);
    // Bursts strike at once on activation: count who was struck in the first one.
    std::vector<Enemy*> struck;
    for (Enemy* e : five)
        if (e->enemyHealth < 100000) struck.push_back(e);
    EXPECT_EQ(struck.size(), 3u) << "3 different enemies, none twice";
    for (Enemy* e : struck) EXPECT_GE(100000 - e->enemyHealth, 8) << "one roll each";
    for (Enemy* e : struck) EXPECT_LE(100000 - e->enemyHealth, 16) << "one roll each, never two";
}

TEST_F(ShieldTest, FewerEnemiesThanTheLevelAreEachStruckOnce) {
    Enemy* a = Still({3, 5});
    Enemy* b = Still({4, 5});
    Shield(5);
    // Level 5 allows five strikes for two enemies; the three left over must not land on the same
    // ones again.
    for (Enemy* e : {a, b}) {
        EXPECT_LT(e->enemyHealth, 100000);
        EXPECT_GE(e->enemyHealth, 100000 - 18);
    }
}

TEST_F(ShieldTest, SparksMadeWhenTheQueueIsEmptyJoinItAfterTheirDuration) {
    Still({3, 5});
    Still({4, 5});
    auto* shield = Shield(1);
    shield->lightningSparks.clear();  // as after a switch-off
    size_t kids = shield->object().childCount();
    shield->SparkHit();
    // The spark just made is still out and joins the queue after its 0.3 s.
    EXPECT_EQ(shield->lightningSparks.size(), 0u);
    Run(0.35f);
    // At least one, since the spark of the activation burst may return in the same time.
    EXPECT_GE(shield->lightningSparks.size(), 1u);
    EXPECT_GT(shield->object().childCount(), kids - 1) << "a returned spark sits under the shield again";
}

TEST_F(AuraTest, ASolarAuraPushesOnlyNearFullSize) {
    // No damage and a 100 s tick leave the push as the effect to measure.
    auto* r = Record("SolarAura", [](SpellRecord& a) { a.abilityTickRate = 100; a.abilityDamage = 0; });
    Enemy* e = Still({2, 0});
    e->rb->linearDamping = 5;
    // At the starting scale the circle measures 3 × 0.7 = 2.1, so the enemy at 2 is inside from
    // the beginning.
    auto* sun = Place<SolarAura>(r, 1, 3);
    EXPECT_LT(sun->object().localScale().x, 0.71f) << "starts at 0.7 and grows";
    float moved = 0;
    // Track the enemy each frame while the aura breathes: it is pushed only while the scale is above 0.97.
    for (int f = 0; f < 400; ++f) {
        float x0 = e->object().position().x;
        bool big = sun->object().localScale().x > 0.97f;
        engine.Step(kStep);
        float dx = e->object().position().x - x0;
        // Judged only when the scale was low before and after the step, which leaves out frames
        // that cross the threshold.
        if (!big && sun->object().localScale().x < 0.95f) { EXPECT_LT(std::abs(dx), 0.2f) << "frame " << f; }
        moved += dx;
        // Position and velocity are put back after measuring, so each push counts from the same
        // spot and none carries over.
        e->object().SetPosition({2, 0, 0});  // keep it inside
        e->rb->SetVelocity({0, 0});
    }
    EXPECT_GT(moved, 0.05f) << "pushed outwards, away from the hero";
}

class OrbitTest : public AuraTest {};

TEST_F(OrbitTest, FireOrbitTurnRateByLevel) {
    for (int level : {1, 5}) {
        auto* r = Record("FireOrbit" + std::to_string(level), [](SpellRecord& a) { a.abilitySpeed = 4; });
        auto* orbit = Place<FireOrbit>(r, level, 0.5f);
        // 4 less 0.2 per level: 3.8 at level 1, 3.0 at level 5.
        EXPECT_NEAR(orbit->orbitRotateSpeed, level == 1 ? 3.8f : 3.0f, 1e-5f);
    }
}

TEST_F(OrbitTest, FireOrbitSwitchesOffAndOnStartingAtTheHerosRight) {
    player->playerCooldown = 0.25f;
    auto* r = Record("FireOrbit", [](SpellRecord& a) { a.abilitySpeed = 2; a.abilityDuration = 5; a.abilityCooldown = 4; });
    auto* orbit = Place<FireOrbit>(r, 3, 0.5f);  // self-cooldown 4 × 0.75 = 3 s
    SceneObject& o = orbit->object();
    EXPECT_NEAR((o.position().xy() - hero->position().xy()).Length(), 4, 1e-4f);
    EXPECT_NEAR(o.position().x, 4, 1e-4f);
    Run(2);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_NEAR(o.position().xy().Length(), 4, 1e-3f) << "circles at 4 units";
    EXPECT_GT(std::abs(o.position().y), 0.5f);
    // 2 + 3.05 = 5.05 s, past the 5 s duration. With 3 s off it is due back at about 8 s, and the
    // checks fall at 7.95 and 8.05 s.
    Run(3.05f);
    EXPECT_FALSE(o.activeSelf());
    Run(2.9f);
    EXPECT_FALSE(o.activeSelf());
    // Moved while the orbit is off, so it has to start from the hero's new place: 10 + 4 = 14. The
    // tolerance covers the frames it has already circled.
    hero->SetPosition({10, 1, 0});
    Run(0.1f);
    ASSERT_TRUE(o.activeSelf());
    EXPECT_NEAR(o.position().x, 14, 0.5f);
    EXPECT_NEAR(o.position().y, 1, 0.5f);
}

TEST_F(OrbitTest, AtLevelFiveTheFireOrbitStaysOn) {
    auto* r = Record("FireOrbit", [](SpellRecord& a) { a.abilitySpeed = 2; a.abilityDuration = 5; });
    auto* orbit = Place<FireOrbit>(r, 5, 0.5f);
    // Twelve seconds is more than twice the 5 s duration that switches the level 3 orbit off.
    Run(12);
    EXPECT_TRUE(orbit->object().activeSelf());
}

}  // namespace
}  // namespace hexfall::test
