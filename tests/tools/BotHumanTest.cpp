// The human bot steers on what the screen showed a quarter second before, and never on what
// lies past the screen's edge (which the kite bot, sensing a circle, does see).
#include <gtest/gtest.h>
#include "enemies/Enemy.h"
#include "support/GameSceneRig.h"
#include "tools/BotHuman.h"

namespace hexfall {
namespace {

using platform::Vec2;

template <class B>
struct Steering : B {
    using B::B;
    Vec2 Look(platform::Engine& e, Vec2 hero) { return this->Steer(e, hero); }
};

// One enemy at `offset` from the hero; every other enemy of the pools kept out of play.
Vec2 OneEnemyAt(test::GameSceneRig& rig, Bot& bot, Vec2 offset) {
    Vec2 hero = rig.player().object().position().xy();
    const auto& all = bot.enemies(rig.engine);
    EXPECT_FALSE(all.empty());
    for (Enemy* e : all) e->object().SetActive(false);
    Enemy* e = all.front();
    e->object().SetPosition({hero.x + offset.x, hero.y + offset.y, 0});
    e->object().SetActive(true);
    return hero;
}

TEST(BotHuman, ActsAQuarterSecondLateAndOnlyOnTheScreen) {
    test::GameSceneRig rig;
    Steering<BotHuman> human(1);
    Vec2 hero = OneEnemyAt(rig, human, {2, 0});
    // Its first look has nothing before it to act on: the thumb rests for the quarter second.
    for (int frame = 0; frame < human.reaimFrames; ++frame) {
        Vec2 d = human.Look(rig.engine, hero);
        EXPECT_EQ(d.x, 0) << "frame " << frame;
        EXPECT_EQ(d.y, 0) << "frame " << frame;
    }
    // Then what it saw: the kite's way from the enemy (a flank away from it), within the aim's
    // error of 20 degrees.
    Steering<BotKite> kite;
    Vec2 kiteWay = kite.Look(rig.engine, hero);
    EXPECT_LT(kiteWay.x, -0.2f);
    Vec2 away = human.Look(rig.engine, hero);
    EXPECT_GE(away.x * kiteWay.x + away.y * kiteWay.y, 0.9396f);
    for (int frame = 1; frame < human.reaimFrames; ++frame) {
        Vec2 d = human.Look(rig.engine, hero);
        EXPECT_EQ(d.x, away.x);
        EXPECT_EQ(d.y, away.y);
    }

    // Past the screen's side (half a portrait view is about 5 units wide) but within the
    // kite's circle: only the kite runs from it.
    OneEnemyAt(rig, human, {7, 0});
    Steering<BotKite> farKite;
    EXPECT_LT(farKite.Look(rig.engine, hero).x, -0.2f);
    Steering<BotHuman> fresh(1);
    Vec2 d;
    for (int frame = 0; frame <= fresh.reaimFrames; ++frame) d = fresh.Look(rig.engine, hero);
    EXPECT_GT(d.x, 0.9f);
}

}  // namespace
}  // namespace hexfall
