/*
 * Runs the game scene in a GameSceneRig and checks that the boss bar and its arrow follow the
 * boss. A boss is brought on, moved around the hero, brought into view, then hit until it dies.
 * Each change is followed by one frame before the bar, the fill or the arrow is read, because the
 * display catches up during the frame.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "enemies/BossBar.h"
#include "platform/render/Camera.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// A boss brought on as the spawner does it, `offset` from the hero.
Enemy* BringBoss(GameSceneRig& rig, platform::Vec2 offset) {
    // The spawner has to be registered by the scene before this is called, and at(0) throws if it
    // has no boss template.
    auto* spawner = TimedSpawner::Registered();
    platform::Vec3 hero = rig.player().object().position();
    auto* boss = rig.engine.Instantiate(spawner->bossTemplateList.at(0), platform::Vec3{hero.x + offset.x, hero.y + offset.y, 0}, 0);
    spawner->spawnedBossList.push_back(boss);
    return boss->GetComponent<Enemy>();
}

TEST(BossBar, NameAndHealthWhileABossLivesAndAnArrowWhileItIsOffScreen) {
    GameSceneRig rig;
    rig.Frame();
    auto* driver = rig.engine.FindObjectOfType<BossBar>(true);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->bar->activeSelf()) << "no boss, no bar";
    EXPECT_FALSE(driver->arrow->activeSelf());

    Enemy* boss = BringBoss(rig, {30, 0});
    rig.Frame();
    ASSERT_TRUE(driver->bar->activeSelf());
    EXPECT_EQ(driver->nameText->text, "Slime King") << "the title from the content";
    EXPECT_FLOAT_EQ(driver->fill->fillAmount, 1.0f);

    // Off screen in several directions: the arrow sits on the view's edge, on the line to the
    // boss, pointing at it.
    auto* camera = platform::Camera::main;
    ASSERT_NE(camera, nullptr);
    const platform::Vec2 offsets[] = {{30, 0}, {-30, 0}, {0, 40}, {-20, -25}};
    for (auto off : offsets) {
        // The boss is placed relative to the hero, but the arrow is judged from the camera's
        // centre, so both positions are read afresh in each round.
        platform::Vec3 hero = rig.player().object().position();
        boss->object().SetPosition({hero.x + off.x, hero.y + off.y, 0});
        rig.Frame();
        ASSERT_TRUE(driver->arrow->activeSelf()) << off.x << "," << off.y;
        platform::Vec3 c = camera->object().position();
        platform::Vec3 a = driver->arrow->position();
        // The orthographic size is half the view's height; a size of 5 with an aspect of 1.6 gives
        // half extents of 5 and 8.
        float halfH = camera->orthographicSize, halfW = halfH * camera->aspect();
        EXPECT_LE(std::fabs(a.x - c.x), halfW) << "inside the view";
        EXPECT_LE(std::fabs(a.y - c.y), halfH);
        // The arrow travels on the view's rectangle shrunk by arrowInset, so reaching the limit on
        // one axis is enough: x for the boss at {30, 0}, y for the one at {0, 40}.
        bool onEdge = std::fabs(std::fabs(a.x - c.x) - (halfW - driver->arrowInset)) < 0.05f ||
                      std::fabs(std::fabs(a.y - c.y) - (halfH - driver->arrowInset)) < 0.05f;
        EXPECT_TRUE(onEdge) << off.x << "," << off.y;
        platform::Vec3 b = boss->object().position();
        float toBoss = std::atan2(b.y - c.y, b.x - c.x) * 180.0f / 3.14159265f;
        // Angles that differ by a whole turn are equal: 270 against -90 gives 360, which fmod
        // makes 0. Taking the shorter way round then handles 359.5 against 0.2, where 359.3
        // becomes 0.7.
        float diff = std::fmod(std::fabs(driver->arrow->rotation() - toBoss), 360.0f);
        EXPECT_LT(std::min(diff, 360 - diff), 1.0f) << off.x << "," << off.y;
    }
    // On screen: no arrow.
    platform::Vec3 hero = rig.player().object().position();
    boss->object().SetPosition({hero.x + 2, hero.y + 2, 0});
    rig.Frame();
    EXPECT_FALSE(driver->arrow->activeSelf());

    Hit hit;
    // Damage is cut to whole points, so a quarter of the health may not come off exactly, hence
    // the tolerance on the fill below.
    hit.amount = boss->startHealth * 0.25f;
    boss->TakeHit(hit);
    rig.Frame();
    EXPECT_NEAR(driver->fill->fillAmount, 0.75f, 0.01f);
    // A quarter is already gone, so a hit worth the full starting health is sure to kill.
    hit.amount = boss->startHealth;
    boss->TakeHit(hit);
    rig.Frame();
    EXPECT_FALSE(driver->bar->activeSelf()) << "gone with its boss";
    EXPECT_FALSE(driver->arrow->activeSelf());
}

}  // namespace
}  // namespace hexfall::test
