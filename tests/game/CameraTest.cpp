/*
 * Tests camera motion from the bare function up to whole scenes. SmoothDamp is called directly in
 * a loop, CameraFollower and FollowUV run inside a HeroRig, and CameraMovement runs in an empty
 * engine. The scene tests place the hero or the camera, step the engine and then read the
 * positions or texture offsets that the components left behind.
 */
#include <gtest/gtest.h>
#include "game/CameraFollower.h"
#include "game/CameraMovement.h"
#include "game/FollowUV.h"
#include "platform/render/Camera.h"
#include "platform/render/TiledRenderer.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using platform::Vec3;
using test::HeroRig;

TEST(SmoothDamp, SettlesOnTheGoalWithoutOvershoot) {
    struct Case { Vec3 start, goal; float smoothTime, dt; };
    const Case cases[] = {
        {{0, 0, -10}, {10, -4, -10}, 0.15f, 1.0f / 60},
        {{5, 5, 0}, {-3, 2, 1}, 0.5f, 1.0f / 120},
        {{0, 0, 0}, {1, 1, 0}, 0.0f, 1.0f / 60},   // smoothing time clamped to 0.0001
        {{0, 0, 0}, {100, 0, 0}, 0.01f, 1.0f / 3},  // big steps: the overshoot test lands it
    };
    for (const auto& c : cases) {
        // The same pos and vel go through all 2000 calls. Even the slowest case has time to
        // settle: 2000 frames of 1/120 s are about 16.7 s, some 33 times its smoothing time of 0.5
        // s.
        Vec3 pos = c.start, vel{};
        for (int i = 0; i < 2000; ++i) {
            Vec3 next = CameraFollower::SmoothDamp(pos, c.goal, vel, c.smoothTime, c.dt);
            for (int a = 0; a < 3; ++a) {
                // Reads x, y and z by index from the address of x, which relies on the three lying
                // side by side in Vec3. Each axis picks its own direction: in the first case y
                // falls from 0 to -4 and takes the else branch, while z, -10 at both ends, takes
                // the first.
                float s = (&c.start.x)[a], g = (&c.goal.x)[a], n = (&next.x)[a], p = (&pos.x)[a];
                // Never past the goal, never backwards.
                if (g >= s) { EXPECT_LE(n, g + 1e-4f); EXPECT_GE(n, p - 1e-4f); }
                else { EXPECT_GE(n, g - 1e-4f); EXPECT_LE(n, p + 1e-4f); }
            }
            // Moved on only after the checks, which need the position before this step.
            pos = next;
        }
        EXPECT_LT(Vec3::Distance(pos, c.goal), 1e-3f) << c.smoothTime << " " << c.dt;
    }
}

// The velocity is not zero and the goal is far off, yet a dt of 0 must return the start exactly,
// with no tolerance.
TEST(SmoothDamp, AFrozenFrameKeepsTheCameraStill) {
    Vec3 vel{3, -2, 0};
    Vec3 out = CameraFollower::SmoothDamp({1, 2, -10}, {9, 9, -10}, vel, 0.2f, 0);
    EXPECT_EQ(out, (Vec3{1, 2, -10}));
}

TEST(CameraFollower, KeepsItsOffsetSortsAlongOneOneOneAndHoldsWithoutTarget) {
    HeroRig rig;
    auto* cam = rig.ctx.camera;
    auto* follower = cam->GetComponent<CameraFollower>();
    auto* camera = cam->GetComponent<platform::Camera>();
    EXPECT_EQ(follower->offset, (Vec3{0, 0, -10}));
    EXPECT_EQ(camera->transparencySortMode, platform::TransparencySortMode::CustomAxis);
    EXPECT_EQ(camera->transparencySortAxis, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9);

    rig.ctx.hero->SetPosition({6, -3, 0});
    rig.engine.Step(test::kFrame);
    EXPECT_GT(cam->position().x, 0);
    EXPECT_LT(cam->position().x, 6) << "eases, does not jump";
    rig.Run(3);
    EXPECT_NEAR(cam->position().x, 6, 1e-3f);
    EXPECT_NEAR(cam->position().y, -3, 1e-3f);
    EXPECT_FLOAT_EQ(cam->position().z, -10);

    // Frozen game: no frame time, no camera motion.
    rig.ctx.hero->SetPosition({0, 0, 0});
    platform::Time::holds().Take("frozen");
    rig.Run(0.5f);
    EXPECT_NEAR(cam->position().x, 6, 1e-3f);

    // Released before the hero goes, or the freeze alone would explain a still camera. The hero
    // stands at the origin and the camera near x = 6, so a follower that still chased it would
    // show.
    platform::Time::holds().Release("frozen");
    rig.engine.Destroy(rig.ctx.hero);
    rig.engine.Step(test::kFrame);
    Vec3 held = cam->position();
    rig.Run(1);
    EXPECT_EQ(cam->position(), held);
}

TEST(FollowUV, ScrollsByPositionOverScaleOverParallax) {
    HeroRig rig;
    auto* ground = rig.ctx.camera->FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    auto* tiles = ground->GetComponent<platform::TiledRenderer>();
    EXPECT_EQ(tiles->sprite, "sprites/world/ground_tile.svg");
    auto* uv = ground->GetComponent<FollowUV>();
    struct Case { Vec3 cam; float parralax; platform::Vec2 offset; };
    // Both rows fit a scale of 8: 8 / 8 / 2 = 0.5 and -4 / 8 / 2 = -0.25, then 16 / 8 / 4 = 0.5
    // and 24 / 8 / 4 = 0.75.
    const Case cases[] = {{{8, -4, -10}, 2, {0.5f, -0.25f}}, {{16, 24, -10}, 4, {0.5f, 0.75f}}};
    rig.ctx.camera->GetComponent<CameraFollower>()->target = nullptr;  // hold the camera where put
    for (const auto& c : cases) {
        rig.ctx.camera->SetPosition(c.cam);
        uv->parralax = c.parralax;
        rig.engine.Step(test::kFrame);
        EXPECT_FLOAT_EQ(tiles->textureOffset.x, c.offset.x);
        EXPECT_FLOAT_EQ(tiles->textureOffset.y, c.offset.y);
    }
}

TEST(CameraMovement, PinsTheCameraOverTheHeroAtItsDepth) {
    platform::Engine engine;
    auto* hero = engine.CreateObject("Hero");
    auto* cam = engine.CreateObject("Cam");
    auto* move = cam->AddComponent<CameraMovement>();
    move->Player = hero;
    move->cameraViewRange = -12;
    hero->SetPosition({3, 4, 0});
    engine.Step(test::kFrame);
    // Exact after a single step, so this component does not ease as CameraFollower does.
    EXPECT_EQ(cam->position(), (Vec3{3, 4, -12}));
}

}  // namespace
}  // namespace hexfall
