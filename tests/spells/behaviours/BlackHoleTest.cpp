// The black hole, the tornado and the earth stomp.
#include <gtest/gtest.h>
#include "../SpellWorld.h"
#include "spells/behaviours/BlackHole.h"
#include "spells/behaviours/EarthStomp.h"
#include "spells/behaviours/Tornado.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;
using platform::Vec2;

// Starts the manager with no spells listed, so a test adds its template and pool at the first cast
// and chooses the level for each cast.
class MoverTest : public SpellWorld {
protected:
    void SetUp() override {
        SpellWorld::SetUp();
        StartManager();
    }
    template <class T>
    T* Cast(SpellRecord* r, int level, float radius) {
        // The pool is filled by index into baseAbilities, so the template has to be pushed first
        // and is then the last entry. A later cast of the same record finds copies ready and skips
        // this.
        if (!pooler->HasCopy(r)) {
            manager->baseAbilities.push_back(Template<T>(r->assetName, r, radius));
            pooler->FillPoolChild(int(manager->baseAbilities.size()) - 1);
        }
        // Set before Take, so that the copy comes out with its level already in place.
        SetLevel(r, level);
        return pooler->Take(r)->template GetComponent<T>();
    }
};

TEST_F(MoverTest, BlackHoleTimelinePullTicksExplosionIdleReturn) {
    auto* r = Record("BlackHole", [](SpellRecord& a) { a.abilityDuration = 8; a.abilityTickRate = 1; a.abilityDamage = 20; });
    auto* hole = Cast<BlackHole>(r, 1, 3);
    Vec2 c = hole->object().position().xy();
    EXPECT_GE(c.Length(), 2 - 1e-4f);
    EXPECT_LE(c.Length(), 9 + 1e-4f);
    Enemy* grunt = Still(c + Vec2{2, 0});
    Enemy* boss = Still(c + Vec2{0, 2}, true);  // off the grunt's path through the centre
    // The grunt can be carried through the centre and out the other side, so the closest approach
    // over the 90 frames is kept instead of the final distance.
    float nearest = 2;
    for (int f = 0; f < 90; ++f) {
        engine.Step(kStep);
        nearest = std::min(nearest, (grunt->object().position().xy() - c).Length());
    }
    EXPECT_LT(nearest, 1.0f) << "pulled in";
    EXPECT_NEAR((boss->object().position().xy() - c).Length(), 2, 1e-3f) << "bosses stay";
    float bossTicked = 100000 - boss->enemyHealth;
    EXPECT_GT(bossTicked, 0) << "bosses are ticked";
    // 1.5 s of frames plus 4.4 s makes 5.9 s, and the spawns added a few frames; the next 0.2 s
    // therefore crosses the 6 s mark.
    Run(4.4f);  // just before 6 s
    float before = boss->enemyHealth;
    Run(0.2f);  // the explosion: 4 × a roll of base 21.3 (18..23)
    float blast = before - boss->enemyHealth;
    EXPECT_GE(blast, 4 * 18);
    EXPECT_LE(blast, 4 * 23 + 6) << "one tick may share the window";
    float after = boss->enemyHealth;
    // Clears the speed the pull left behind, so that drift is not mistaken for a pull in the idle
    // phase.
    grunt->rb->SetVelocity({0, 0});
    Run(0.1f);
    Vec2 gruntAt = grunt->object().position().xy();
    Run(1.6f);  // 6 to 8 s: no damage, no pull
    EXPECT_EQ(boss->enemyHealth, after);
    EXPECT_TRUE(hole->object().activeSelf());
    EXPECT_NEAR((grunt->object().position().xy() - gruntAt).Length(), 0, 0.05f) << "no more pull";
    // The runs so far add up to 7.8 s plus the spawn frames, so this one passes the 8 s duration
    // and the copy goes back.
    Run(0.2f);
    EXPECT_FALSE(hole->object().activeSelf());
}

// The pull holds every enemy it touches each frame: with timers, not a routine per enemy per frame.
TEST_F(MoverTest, APullHoldsTheAttacksOfACrowdWithoutARoutineEach) {
    auto* r = Record("BlackHole", [](SpellRecord& a) { a.abilityDuration = 8; a.abilityTickRate = 1; a.abilityDamage = 20; });
    auto* hole = Cast<BlackHole>(r, 1, 3);
    Vec2 c = hole->object().position().xy();
    std::vector<Enemy*> crowd;
    // The row spans x from -1.9 to 1.9 at a height of 1.5, so its ends are about 2.4 from the
    // centre and the whole crowd starts inside the radius of 3.
    for (int i = 0; i < 20; ++i) crowd.push_back(Still(c + Vec2{-1.9f + 0.2f * float(i), 1.5f}));
    Run(0.1f);
    // Counted once the pull is already under way. The next 0.5 s is 30 frames, which for 20
    // enemies means at least 600 holds still pending, while the routine count must not move.
    const size_t routines = engine.liveRoutineCount();
    Run(0.5f);
    EXPECT_EQ(engine.liveRoutineCount(), routines) << "no routine per held enemy";
    EXPECT_GE(engine.pendingTimerCount(), 20u * 30u) << "a hold per enemy per frame, each for its attack time";
    for (Enemy* e : crowd) EXPECT_FALSE(e->canAttack);
    // Out of the field, nothing holds them any more: their last holds run out and nothing waits.
    for (Enemy* e : crowd) e->object().SetActive(false);
    // Longer than a single hold lasts, so even one begun on the last frame of contact has run out.
    Run(1.1f);
    EXPECT_EQ(engine.pendingTimerCount(), 0u);
}

TEST_F(MoverTest, TornadoTravelDependsOnItsSpeed) {
    struct Case {
        // Distances are measured from the cast point, and reachTime is the seconds needed to get
        // from 2 out to endDistance.
        float speed, endDistance, reachTime;
    } cases[] = {{1.0f, 8, 3.33f}, {0.25f, 5, 6.67f}};
    for (const Case& k : cases) {
        auto* r = Record("Tornado" + std::to_string(k.speed), [&](SpellRecord& a) { a.abilitySpeed = k.speed; a.abilityDuration = 9; });
        hero->SetPosition({1, 1, 0});
        auto* t = Cast<Tornado>(r, 1, 1);
        SceneObject& o = t->object();
        EXPECT_NEAR((o.position().xy() - Vec2{1, 1}).Length(), 2, 1e-3f);
        hero->SetPosition({-20, 5, 0});  // the path was fixed at the cast
        Run(k.reachTime * 0.5f);
        float mid = (o.position().xy() - Vec2{1, 1}).Length();
        // Travel is even, so half the time covers half the way: 2 + (8 - 2) * 0.5 = 5 for the fast
        // case and 3.5 for the slow one.
        EXPECT_NEAR(mid, 2 + (k.endDistance - 2) * 0.5f, 0.15f) << k.speed;
        Run(k.reachTime * 0.5f + 0.3f);
        EXPECT_NEAR((o.position().xy() - Vec2{1, 1}).Length(), k.endDistance, 0.05f) << k.speed;
        Run(0.5f);
        EXPECT_NEAR((o.position().xy() - Vec2{1, 1}).Length(), k.endDistance, 0.05f) << "stands still after";
        hero->SetPosition({0, 0, 0});
        Run(3);
    }
}

TEST_F(MoverTest, EarthStompLandsOnTheNearestAndPushesOnlyAtLevelFive) {
    // The boss stands about 3.13 from the hero, slightly farther than the grunt's 3, so the stomp
    // must pick the grunt yet still reach both.
    Enemy* near = Still({3, 0});
    Enemy* boss = Still({3, 0.9f}, true);
    Still({7, 0});
    auto* r = Record("EarthStomp");
    for (int level : {4, 5}) {
        auto* stomp = Cast<EarthStomp>(r, level, 1);
        EXPECT_EQ(stomp->object().position().xy(), (Vec2{3, 0}));
        // Both start at rest, so the movement measured over the next 0.1 s comes from this stomp
        // alone.
        for (Enemy* e : {near, boss}) e->rb->SetVelocity({0, 0});
        Vec2 n0 = near->object().position().xy(), b0 = boss->object().position().xy();
        float h = near->enemyHealth;
        Run(0.1f);
        EXPECT_LT(near->enemyHealth, h) << "hit at level " << level;
        float dn = near->object().position().x - n0.x, db = boss->object().position().x - b0.x;
        if (level == 4) {
            EXPECT_NEAR(dn, 0, 1e-3f);
        } else {
            EXPECT_GT(dn, 0.05f) << "pushed away from the hero";
            EXPECT_GT(db, 0.0f);
            // Half the force along the boss's slightly slanted direction gives about 0.48 of the
            // grunt's x movement; 0.75 leaves room for the simulation.
            EXPECT_LT(db, dn * 0.75f) << "a boss gets half the force";
        }
        stomp->SetDeactive();
        // Puts both back where they began, so the next level's cast finds the same nearest enemy
        // and the same distances.
        near->object().SetPosition({3, 0, 0});
        boss->object().SetPosition({3, 0.9f, 0});
        Run(0.1f);
    }
}

// The copy is already inactive when Cast hands it over, and the full count of 20 shows it rejoined
// its queue without a frame being stepped.
TEST_F(MoverTest, EarthStompWithNoEnemyGoesStraightBack) {
    auto* r = Record("EarthStomp");
    auto* stomp = Cast<EarthStomp>(r, 1, 1);
    EXPECT_FALSE(stomp->object().activeSelf());
    EXPECT_EQ(pooler->AbilityDataBase[r].size(), 20u);
}

}  // namespace
}  // namespace hexfall::test
