/*
 * Steers the hero through the on-screen joystick and checks what comes out at each end: the drag
 * vector, the placing of knob, background and ring, and the body velocity and animator that
 * follow. The first tests call PointerDown, Drag and PointerUp directly or feed keys; the last
 * sends mouse and key events through the game scene. The joystick's own fields are right as soon
 * as a pointer call returns, while the body's velocity is read only after an engine step. Key
 * state is static, so the key test releases what it pressed.
 */
#include <gtest/gtest.h>
#include "platform/physics/Physics2D.h"
#include "platform/ui/UIRect.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using platform::Vec2;
using test::HeroRig;

Vec2 Pos(platform::SceneObject* o) { return o->position().xy(); }

TEST(MovementJoystick, KnobStaysWithinAQuarterOfTheBackgroundHeight) {
    HeroRig rig;
    auto& joy = rig.joy();
    ASSERT_FLOAT_EQ(joy.joystickBG->GetComponent<platform::UIRect>()->size.y, 200);
    EXPECT_FLOAT_EQ(joy.joystickRadius, 50);
    // Gives the diagonal drag a length of 120, well past the radius of 50, so the knob must stop
    // at 50 along the same diagonal, about (35.36, 35.36).
    const float h = 120 * 0.70710678f;
    // The vector has length 1 however short the drag: 30 units to the right already give (1, 0). A
    // ring angle of 0 points up and grows counterclockwise, so right is -90 and left is 90.
    struct Case { Vec2 drag, knob, vec; float ringDegrees; };
    const Case cases[] = {
        {{30, 0}, {30, 0}, {1, 0}, -90},
        {{h, h}, {50 * 0.70710678f, 50 * 0.70710678f}, {0.7071068f, 0.7071068f}, -45},
        {{0, -49.5f}, {0, -49.5f}, {0, -1}, -180},
        {{-200, 0}, {-50, 0}, {-1, 0}, 90},
    };
    for (const auto& c : cases) {
        Vec2 touch{700, 900};
        joy.PointerDown(touch);
        EXPECT_EQ(Pos(joy.joystickBG), touch);
        joy.Drag(touch + c.drag);
        EXPECT_NEAR(joy.joystickVec.x, c.vec.x, 1e-5f);
        EXPECT_NEAR(joy.joystickVec.y, c.vec.y, 1e-5f);
        // Measured from the touch, because the press has moved the whole joystick there.
        Vec2 knob = Pos(joy.joystick) - touch;
        EXPECT_NEAR(knob.x, c.knob.x, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(knob.y, c.knob.y, 1e-3f);
        // Background and ring stay at the touch point; ring and knob point along the drag.
        EXPECT_EQ(Pos(joy.joystickBG), touch);
        EXPECT_EQ(Pos(joy.joystickCircle), touch);
        // The remainder folds whole turns away, so a reported 180 matches the expected -180: the
        // difference of 360 comes out as 0.
        float up = std::remainder(joy.joystickCircle->rotation() - c.ringDegrees, 360.0f);
        EXPECT_NEAR(up, 0, 1e-3f);
        EXPECT_NEAR(std::remainder(joy.joystick->rotation() - c.ringDegrees, 360.0f), 0, 1e-3f);
        joy.PointerUp();
    }
}

TEST(MovementJoystick, DraggingBackOntoTheTouchPointStopsTheHeroWithTheFingerDown) {
    HeroRig rig;
    auto& joy = rig.joy();
    auto* body = rig.ctx.hero->GetComponent<platform::Rigidbody2D>();
    joy.PointerDown({400, 600});
    joy.Drag({480, 600});
    rig.engine.Step(test::kFrame);
    // The hero's base speed is 4; the bound sits just below it.
    EXPECT_GT(body->velocity().Length(), 3.9f);
    // Floats near 400 lie about 0.00003 apart, so this literal rounds to exactly 400 and the drag
    // has no length. The direction must then be zero, not the NaN of a division by zero.
    joy.Drag({400.000001f, 600});
    rig.engine.Step(test::kFrame);
    EXPECT_EQ(joy.joystickVec, (Vec2{0, 0}));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(Pos(joy.joystick), (Vec2{400, 600}));
    EXPECT_TRUE(rig.player().playerAnimator->GetBool("isRunning")) << "still pressed";
}

TEST(MovementJoystick, PressAndReleaseWithoutDragNeverRunsAndReturnsToRest) {
    HeroRig rig;
    auto& joy = rig.joy();
    // Read before the first press, since a press moves the background away from here.
    Vec2 rest = Pos(joy.joystickBG);
    EXPECT_EQ(rest, joy.joystickOriginalPos);
    auto* anim = rig.player().playerAnimator;
    joy.PointerDown({100, 1500});
    rig.engine.Step(test::kFrame);
    EXPECT_FALSE(anim->GetBool("isRunning"));
    EXPECT_EQ(joy.joystickVec, (Vec2{0, 0}));
    joy.PointerUp();
    EXPECT_FALSE(anim->GetBool("isRunning"));
    for (auto* o : {joy.joystick, joy.joystickBG, joy.joystickCircle}) EXPECT_EQ(Pos(o), rest);

    // After a drag elsewhere the release still brings everything home, unturned.
    joy.PointerDown({900, 200});
    joy.Drag({900, 400});
    // No step has run since the drag, so Drag itself must set the flag. The clip follows later,
    // which is why time passes before it is checked.
    EXPECT_TRUE(anim->GetBool("isRunning"));
    rig.Run(0.2f);
    EXPECT_EQ(anim->currentClip(), "run");
    joy.PointerUp();
    EXPECT_FALSE(anim->GetBool("isRunning"));
    for (auto* o : {joy.joystick, joy.joystickBG, joy.joystickCircle}) EXPECT_EQ(Pos(o), rest);
    EXPECT_EQ(joy.joystick->rotation(), 0);
    EXPECT_EQ(joy.joystickCircle->rotation(), 0);
    rig.Run(0.1f);
    EXPECT_EQ(anim->currentClip(), "idle");
}

TEST(MovementJoystick, KeysSteerLikeAPointerUnlessAPointerIsDown) {
    HeroRig rig;
    auto& joy = rig.joy();
    auto* body = rig.ctx.hero->GetComponent<platform::Rigidbody2D>();
    auto* anim = rig.player().playerAnimator;
    using platform::Input;

    // Each key change gets two frames, so the checks do not hang on whether the joystick or the
    // hero updates first.
    Input::FeedKey(Input::Left, true);
    rig.Run(2 * test::kFrame);
    EXPECT_EQ(joy.joystickVec, (Vec2{-1, 0}));
    EXPECT_TRUE(anim->GetBool("isRunning"));
    EXPECT_NEAR(body->velocity().x, -4, 1e-5f);
    EXPECT_TRUE(rig.player().playerSprite->flipX);

    Input::FeedKey(Input::Up, true);
    rig.Run(2 * test::kFrame);
    // Left and Up added together have length 1.41, which would give a speed of about 5.66 if the
    // sum were not normalised.
    EXPECT_NEAR(body->velocity().Length(), 4, 1e-4f) << "diagonals are not faster";

    // A touch takes over: keys are ignored while it is down.
    joy.PointerDown({500, 500});
    // Left and Up are still held here, so a zero vector shows that the resting finger wins over
    // them.
    rig.Run(2 * test::kFrame);
    EXPECT_EQ(joy.joystickVec, (Vec2{0, 0}));
    EXPECT_FALSE(anim->GetBool("isRunning"));
    joy.Drag({500, 600});
    rig.Run(2 * test::kFrame);
    EXPECT_EQ(joy.joystickVec, (Vec2{0, 1}));
    joy.PointerUp();

    // Both keys were held through the whole touch. They go up before the next frame, or they would
    // steer again now that the pointer is gone; letting go of the keys must also bring the knob
    // home.
    Input::FeedKey(Input::Left, false);
    Input::FeedKey(Input::Up, false);
    rig.Run(2 * test::kFrame);
    EXPECT_EQ(joy.joystickVec, (Vec2{0, 0}));
    EXPECT_FALSE(anim->GetBool("isRunning"));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(Pos(joy.joystick), joy.joystickOriginalPos);
}

}  // namespace
}  // namespace hexfall

#include "support/GameSceneRig.h"

namespace hexfall {
namespace {

// The finger is down on the joystick when the hero falls: the control canvas goes, and with it
// the finger's release. The joystick must let go at once, and after the revive the hero stands
// and the keys steer.
TEST(JoystickInTheGame, AHiddenTouchAreaLetsGoAtOnce) {
    test::GameSceneRig rig;
    platform::SceneObject* area = rig.Named("TouchArea");
    ASSERT_NE(area, nullptr);
    Vec2 p = rig.input.PointOn(area, {0.5f, 0.3f});
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONDOWN, p); });
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEMOTION, p + Vec2{200, 0}); });
    ASSERT_EQ(rig.joy().joystickVec, (Vec2{1, 0}));

    // The mouse button stays down from here until the late release near the end, so nothing but
    // the hidden area can make the joystick let go.
    rig.HeroFalls();
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{0, 0}));
    rig.gm().RevivePlayer();
    // Leaves a few frames in which a leftover drag could set the vector again.
    rig.Run(0.1f);
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{0, 0})) << "the hero runs on by itself";

    rig.Frame([&] { rig.input.Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT); });
    rig.Frame();
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{-1, 0})) << "the keys are dead";
    rig.Frame([&] { rig.input.Key(SDL_KEYUP, SDL_SCANCODE_LEFT); });
    rig.Frame();
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{0, 0}));

    // The finger's late release changes nothing; the next touch steers as usual.
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONUP, p + Vec2{200, 0}); });
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{0, 0}));
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONDOWN, p); });
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEMOTION, p + Vec2{0, 150}); });
    EXPECT_EQ(rig.joy().joystickVec, (Vec2{0, 1}));
}

}  // namespace
}  // namespace hexfall
