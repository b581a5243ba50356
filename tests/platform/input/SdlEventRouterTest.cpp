// SDL events to pointer presses and keys: one press counts once whichever way SDL doubles it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventRouter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace {

// SDL_Event is a union, so the fields must be set through the member that belongs to the type:
// motion for moves, button for presses and releases. Positions are window coordinates with y
// growing downwards.
SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives touch positions as fractions of the window, 0 to 1, where mouse positions are in
// window units.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    return e;
}

// A canvas with one PointerArea counts what gets through the router to the UI. The member order
// matters: ui is built from engine and router from ui. The callbacks capture this, so a fixture
// must stay where it was built and not be copied.
struct RouterFixture {
    Engine engine;
    UIInput ui{engine};
    SdlEventRouter router{ui};
    int downs = 0, drags = 0, ups = 0;
    Vec2 lastDown{};
    RouterFixture() {
        // Input is static and outlives a fixture; without the reset, a key or press left by one
        // test would show up in the next.
        Input::Reset();
        ui.SetScreenSize(1080, 1920);
        auto* c = engine.CreateObject("canvas");
        c->AddComponent<Canvas>();
        auto* o = engine.CreateObject("area", c);
        o->AddComponent<UIRect>()->stretch = true;
        auto* a = o->AddComponent<PointerArea>();
        a->onPointerDown = [this](Vec2 p) { ++downs; lastDown = p; };
        a->onDrag = [this](Vec2) { ++drags; };
        a->onPointerUp = [this](Vec2) { ++ups; };
    }
    // The drawable size equals the screen size given to ui, so positions need no further
    // conversion. The scale takes mouse positions from window units to drawable pixels.
    void Send(const SDL_Event& e, float scale = 1) { router.Handle(e, 1080, 1920, scale); }
};

}  // namespace

TEST(SdlEventRouter, MouseAndItsEmulatedTouchCountOnce) {
    RouterFixture f;
    // Real mouse; SDL adds a touch from the mouse.
    f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 200));
    // SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse. The position is the same point
    // as the mouse press, so the id is what tells the copy from a real finger.
    f.Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 100 / 1080.0f, 200 / 1920.0f));
    f.Send(Mouse(SDL_MOUSEMOTION, 0, 110, 210));
    f.Send(Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 110 / 1080.0f, 210 / 1920.0f));
    f.Send(Mouse(SDL_MOUSEBUTTONUP, 0, 110, 210));
    f.Send(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 110 / 1080.0f, 210 / 1920.0f));
    EXPECT_EQ(f.downs, 1);
    EXPECT_EQ(f.drags, 1);
    EXPECT_EQ(f.ups, 1);
    // SDL measures y from the top and the UI from the bottom, so 200 becomes 1720.
    EXPECT_EQ(f.lastDown, (Vec2{100, 1920 - 200}));

    // Real touch; SDL adds a mouse event from the touch (arriving first or after).
    f.Send(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 540, 960));
    f.Send(Finger(SDL_FINGERDOWN, 7, 3, 0.5f, 0.5f));
    // 0.55 * 1080 is 594, the x of the emulated mouse move that follows; counting both would give
    // a third drag.
    f.Send(Finger(SDL_FINGERMOTION, 7, 3, 0.55f, 0.5f));
    f.Send(Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 594, 960));
    f.Send(Finger(SDL_FINGERUP, 7, 3, 0.55f, 0.5f));
    f.Send(Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 594, 960));
    EXPECT_EQ(f.downs, 2);
    EXPECT_EQ(f.drags, 2);
    EXPECT_EQ(f.ups, 2);
    EXPECT_EQ(f.lastDown, (Vec2{540, 960}));
}

TEST(SdlEventRouter, OnlyTheFirstFingerDrives) {
    RouterFixture f;
    f.Send(Finger(SDL_FINGERDOWN, 7, 1, 0.2f, 0.2f));
    f.Send(Finger(SDL_FINGERDOWN, 7, 2, 0.8f, 0.8f));   // second finger: ignored
    // The press belongs to finger 1, so finger 2 may neither drag it nor end it, though both share
    // touch device 7.
    f.Send(Finger(SDL_FINGERMOTION, 7, 2, 0.7f, 0.7f));
    f.Send(Finger(SDL_FINGERUP, 7, 2, 0.7f, 0.7f));
    EXPECT_EQ(f.downs, 1);
    EXPECT_EQ(f.drags, 0);
    EXPECT_EQ(f.ups, 0);
    // A real mouse press while the finger is down does not start a second press.
    f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 10));
    EXPECT_EQ(f.downs, 1);
    f.Send(Finger(SDL_FINGERUP, 7, 1, 0.2f, 0.2f));
    EXPECT_EQ(f.ups, 1);
    f.Send(Finger(SDL_FINGERDOWN, 7, 2, 0.5f, 0.5f));  // after the first lifted, a new press
    EXPECT_EQ(f.downs, 2);
}

TEST(SdlEventRouter, HighDpiMouseScalesToDrawablePixels) {
    RouterFixture f;
    // With scale 2, (270, 480) becomes (540, 960) in drawable pixels, and flipping y gives 1920 -
    // 960 = 960 again.
    f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 270, 480), 2.0f);
    EXPECT_EQ(Input::PrimaryPointerPosition(), (Vec2{540, 960}));
    EXPECT_EQ(f.lastDown, (Vec2{540, 960}));
}

TEST(SdlEventRouter, KeysMapToInput) {
    RouterFixture f;
    f.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    f.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Vec2 d = Input::KeyboardDirection();
    // W and Right add up to (1, 1), which is brought to length 1: 1 / sqrt(2) is 0.7071 on both
    // axes, so a diagonal is no faster than a straight move.
    EXPECT_NEAR(d.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(d.y, 0.7071f, 1e-4f);
    f.Send(Key(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_EQ(Input::KeyboardDirection(), (Vec2{1, 0}));

    struct Case {
        SDL_Scancode key;
        bool pause, debug;
    };
    for (Case c : {Case{SDL_SCANCODE_ESCAPE, true, false}, Case{SDL_SCANCODE_AC_BACK, true, false},
                   Case{SDL_SCANCODE_F3, false, true}, Case{SDL_SCANCODE_Q, false, false}}) {
        // A new frame drops the presses of the case before. Without it, the pause from AC_BACK
        // would still be reported when F3 is tested.
        Input::BeginFrame();
        f.Send(Key(SDL_KEYDOWN, c.key));
        EXPECT_EQ(Input::PausePressedThisFrame(), c.pause) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(Input::DebugTogglePressedThisFrame(), c.debug) << SDL_GetScancodeName(c.key);
        f.Send(Key(SDL_KEYUP, c.key));
    }
}
