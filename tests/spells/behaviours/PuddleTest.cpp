/*
 * Checks spells that hurt enemies inside an area: the blizzard, the meteor with its puddle, and
 * the ice bomb. Area registers a spell on first use, takes a copy and, if asked, moves it to a
 * known place. Physics steps must then run before contacts count, so tests run a short time before
 * they look at the contact list or set off a bomb. Damage is random, so most checks compare it
 * with the lowest and highest possible rolls.
 */
#include <optional>
#include <gtest/gtest.h>
#include "../SpellWorld.h"
#include "spells/behaviours/Blizzard.h"
#include "spells/behaviours/IceBomb.h"
#include "spells/behaviours/Meteor.h"
#include "spells/behaviours/MeteorChild.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;
using platform::Vec3;

class PuddleTest : public SpellWorld {
protected:
    // A pooled area spell, taken and moved onto `at` (its own placement is random).
    template <class T>
    T* Area(SpellRecord* r, std::optional<Vec3> at, float radius = 2, const std::function<void(SceneObject&, T&)>& extra = {}) {
        // The manager started with no abilities, so a new record also needs its pool filled and
        // its level entered here. emplace leaves an existing entry alone, so a level entered
        // earlier stands.
        if (!pooler->HasCopy(r)) {
            manager->baseAbilities.push_back(Template<T>(r->assetName, r, radius, extra));
            pooler->FillPoolChild(int(manager->baseAbilities.size()) - 1);
            manager->abilityLevelData.emplace(r, r->abilityLevel);
        }
        T* spell = pooler->Take(r)->template GetComponent<T>();
        // Without a position the spell stays where it placed itself, which the meteor tests rely
        // on.
        if (at) spell->object().SetPosition(*at);
        return spell;
    }
    void SetUp() override {
        SpellWorld::SetUp();
        StartManager();
    }
};

TEST_F(PuddleTest, TheContactListLosesEnemiesThatDieOrAreSwitchedOffInside) {
    auto* r = Record("Pool", [](SpellRecord& a) { a.abilityTickRate = 0.5f; a.abilityDamage = 40; });
    // A tick is a quarter of a roll on base 41.3, so between 9 and 11. Health 15 survives the
    // first tick and not the second, which falls within the second run below.
    Enemy* dies = Still({20, 0}, false, 15);
    Enemy* off = Still({20.5f, 0});
    Enemy* stays = Still({19.5f, 0});
    auto* area = Area<Blizzard>(r, Vec3{20, 0, 0});
    Run(0.1f);
    ASSERT_EQ(area->enemies.size(), 3u) << "real contacts fill the list";
    Run(1.0f);  // the ticks (about 10 each) kill the weak one
    EXPECT_FALSE(dies->object().activeSelf());
    EXPECT_EQ(area->enemies.size(), 2u);
    off->object().SetActive(false);
    // Switching an enemy off does not shorten the list by itself; the contact's end has to be
    // reported first.
    Run(0.05f);  // reported with the next physics step
    ASSERT_EQ(area->enemies.size(), 1u);
    EXPECT_EQ(area->enemies[0], &stays->object());
    // One leaving the area goes too.
    stays->object().SetPosition({40, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(area->enemies.empty());
}

TEST_F(PuddleTest, ABlizzardReturnsAfterItsDurationAndTwoTickOneEnemyTwice) {
    auto* r = Record("Blizzard", [](SpellRecord& a) { a.abilityTickRate = 1; a.abilityDuration = 3; a.abilityDamage = 40; });
    Enemy* e = Still({20, 0});
    auto* one = Area<Blizzard>(r, Vec3{20, 0, 0});
    Area<Blizzard>(r, Vec3{20.5f, 0, 0});
    float h0 = e->enemyHealth;
    Run(0.05f);
    // Both tick once on entry... after the contact the next pass of each is at 1 s.
    Run(1.0f);
    // A quarter of 40 + 1.3 is 10.3, so one tick does at least 9 and at most 11.6. The total must
    // lie between 18 and 23.1, which fits one tick from each blizzard and rules out a third.
    float perTick = 0.25f * 41.3f;
    float dealt = h0 - e->enemyHealth;
    EXPECT_GE(dealt, 2 * std::trunc(0.88f * perTick));
    EXPECT_LE(dealt, 2 * 1.12f * perTick);
    Run(2.0f);
    EXPECT_FALSE(one->object().activeSelf());
}

class MeteorTest : public PuddleTest {
protected:
    // The order of the children matters: the tests address the falling part as child 0 and the
    // impact, hidden at first, as child 1.
    Meteor* CastMeteor(SpellRecord* r) {
        return Area<Meteor>(r, std::nullopt, 2, [this](SceneObject& root, Meteor&) {
            SceneObject* fall = engine.CreateObject("Fall", &root);
            fall->AddComponent<MeteorChild>();
            engine.CreateObject("Impact", &root)->SetActive(false);
        });
    }
};

TEST_F(MeteorTest, LandsOnAnEnemyBurstsOnceThenTicksQuarterRolls) {
    auto* r = Record("Meteor", [](SpellRecord& a) { a.abilityTickRate = 0.5f; a.abilityDuration = 4; a.abilityDamage = 10; });
    SetLevel(r, 3);
    Enemy* e = Still({5, 5});
    Meteor* m = CastMeteor(r);
    EXPECT_EQ(m->object().position().xy(), (platform::Vec2{5, 5})) << "lands on the only enemy in range";
    // The falling part starts 10 units to the side of the landing point and 16 above it.
    EXPECT_EQ(m->object().GetChild(0)->localPosition(), (Vec3{10, 16, 0}));
    Run(1.0f);
    float h0 = e->enemyHealth;
    float base = 10 + 1.3f * 3;  // 13.9: rolls 12..15
    // The landing is triggered by hand at 1 s, which fixes the start of the puddle's ticks.
    m->object().GetChild(0)->GetComponent<MeteorChild>()->SpawnPuddle();
    float burst = h0 - e->enemyHealth;
    // The full roll, and the first quarter tick at once.
    EXPECT_GE(burst, 12 + std::trunc(0.25f * 12));
    EXPECT_LE(burst, 15 + std::trunc(0.25f * 15));
    EXPECT_FALSE(m->object().GetChild(0)->activeSelf());
    EXPECT_TRUE(m->object().GetChild(1)->activeSelf());
    float h1 = e->enemyHealth;
    Run(3.05f);  // ticks at 1.5, 2.0, 2.5, 3.0, 3.5; returned at 4
    float ticks = h1 - e->enemyHealth;
    // A quarter of the lowest and of the highest roll are 3.06 and 3.89, both cut to 3. The two
    // limits are therefore equal, and five ticks must do exactly 15.
    EXPECT_GE(ticks, 5 * std::trunc(0.25f * 0.88f * base));
    EXPECT_LE(ticks, 5 * std::trunc(0.25f * 1.12f * base));
    EXPECT_FALSE(m->object().activeSelf());
    // The copy goes back to the pool, so its children must be in their starting state again or the
    // next cast would begin with the impact showing.
    EXPECT_TRUE(m->object().GetChild(0)->activeSelf()) << "ready for the next fall";
    EXPECT_FALSE(m->object().GetChild(1)->activeSelf());
    float h2 = e->enemyHealth;
    Run(1);
    // A returned meteor must not go on ticking.
    EXPECT_EQ(e->enemyHealth, h2);
}

TEST_F(MeteorTest, WithNoEnemyItLandsTwoToNineUnitsAway) {
    auto* r = Record("Meteor");
    // Placement is random, so it is tried twenty times.
    for (int i = 0; i < 20; ++i) {
        Meteor* m = CastMeteor(r);
        m->OnActivate();  // placement happens on activation; Area moved it
        float d = m->object().position().xy().Length();
        EXPECT_GE(d, 2 - 1e-4f);
        EXPECT_LE(d, 9 + 1e-4f);
    }
}

TEST_F(PuddleTest, AnIceBombFreezesOnlyAtLevelFive) {
    for (int level : {4, 5}) {
        // Each level has its own record and its own enemy, at y = 40 and y = 50, well outside the
        // other bomb's radius of 2.
        auto* r = Record("Bomb" + std::to_string(level), [](SpellRecord& a) { a.abilityDamage = 10; });
        SetLevel(r, level);
        Enemy* e = Still({30, float(level) * 10});
        auto* bomb = Area<IceBomb>(r, Vec3{30, float(level) * 10, 0});
        bomb->abilityLevel = level;
        // The bomb damages what it is in contact with, so the contact must be reported before it
        // is set off.
        Run(0.1f);
        float h0 = e->enemyHealth;
        bomb->StartDamageOnImpact();
        float dealt = h0 - e->enemyHealth;
        float base = 10 + 1.3f * float(level);
        // The damage is worth two rolls. Level 4 has base 15.2, which gives 26 to about 34; level
        // 5 has base 16.5, which gives 28 to about 37.
        EXPECT_GE(dealt, 2 * std::trunc(0.88f * base)) << level;
        EXPECT_LE(dealt, 2 * 1.12f * base) << level;
        EXPECT_EQ(e->isFreeze, level == 5) << level;
        Run(2.1f);
        EXPECT_FALSE(e->isFreeze) << "a 2-second freeze";
    }
}

}  // namespace
}  // namespace hexfall::test
