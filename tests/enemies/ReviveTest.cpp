// The query runs on this branch's physics stand-in, which checks each collider against the
// circle by hand; the same tests run on the Box2D adapter once it is merged.
#include <gtest/gtest.h>
#include "enemies/Enemy.h"
#include "game/FrameRig.h"
#include "enemies/Revive.h"
#include "platform/render/ParticleSystem.h"

namespace hexfall::test {
namespace {

// Puts a trigger circle with the enemy tag on the given layer. The object is inactive while it is
// built, so layer, position and collider are in place before anything sees it active. Returns null
// when withEnemy is false; the object exists all the same.
Enemy* EnemyAt(platform::Engine& e, platform::Vec2 at, int layer = kEnemyLayer, bool withEnemy = true) {
    auto* o = e.CreateObject("Enemy");
    o->SetActive(false);
    o->layer = layer;
    o->tag = "Enemy";
    o->SetPosition({at.x, at.y, 0});
    auto* c = o->AddComponent<platform::CircleCollider2D>();
    c->radius = 0.4f;
    c->isTrigger = true;
    Enemy* enemy = withEnemy ? o->AddComponent<Enemy>() : nullptr;
    o->SetActive(true);
    return enemy;
}

TEST(ReviveBlast, FreezesEnemiesWithinFiftyUnitsForThreeSeconds) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    platform::Vec2 hero = rig.hero()->position().xy();
    // The distances straddle the 50-unit reach. The far enemy's circle has a radius of 0.4, so its
    // nearest edge lies at 50.6 and does not touch the blast either.
    Enemy* near = EnemyAt(rig.engine, hero + platform::Vec2{49, 0});
    Enemy* nearBelow = EnemyAt(rig.engine, hero + platform::Vec2{0, -49});
    Enemy* far = EnemyAt(rig.engine, hero + platform::Vec2{51, 0});
    Enemy* otherLayer = EnemyAt(rig.engine, hero + platform::Vec2{5, 0}, 0);
    EnemyAt(rig.engine, hero + platform::Vec2{3, 0}, kEnemyLayer, /*withEnemy=*/false);  // skipped, no crash
    // Empties the log so that the count below sees the blast's messages alone.
    platform::Log::Clear();

    // The blast acts while it is being created: the checks follow with no frame in between.
    rig.engine.Instantiate(rig.gm().reviveSpell, rig.hero()->position(), 0);
    EXPECT_EQ(platform::Log::Count("killed"), 1u);
    EXPECT_TRUE(near->isFreeze);
    EXPECT_TRUE(nearBelow->isFreeze);
    EXPECT_FALSE(far->isFreeze);
    EXPECT_FALSE(otherLayer->isFreeze) << "only the enemy layer";

    rig.Run(2.9f);
    EXPECT_TRUE(near->isFreeze);
    rig.Run(0.2f);
    EXPECT_FALSE(near->isFreeze);

    // The blast acts once: an enemy that arrives later is left alone.
    Enemy* late = EnemyAt(rig.engine, hero + platform::Vec2{1, 0});
    rig.Run(0.5f);
    EXPECT_FALSE(late->isFreeze);
}

TEST(ReviveBlast, RemovesItselfOneSecondAfterItsExplosionEnds) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    auto* blast = rig.engine.Instantiate(rig.gm().reviveSpell, rig.hero()->position(), 0);
    auto* ps = blast->GetComponentInChildren<platform::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->sprite, "sprites/fx/revive_ring.svg");
    int frames = 0;
    // The frame limit keeps an effect that goes on forever from hanging the test; the assertion
    // after the loop reports it instead.
    while (ps->IsAlive() && frames < 600) {
        rig.engine.Step(kFrame);
        ++frames;
    }
    ASSERT_FALSE(ps->IsAlive());
    EXPECT_EQ(rig.engine.pendingInvokeCount(nullptr, "Destroy"), 1u);
    // 0.9 s and then 1.05 s after the particles end bracket the one-second delay.
    rig.Run(0.9f);
    EXPECT_FALSE(blast->destroyed());
    rig.Run(0.15f);
    EXPECT_TRUE(blast->destroyed()) << "the parent goes, and the whole blast with it";
}

}  // namespace
}  // namespace hexfall::test
