// Pointer routing: who takes a press, and what the controls report.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace {

// A 1080 x 1920 output: canvas units are pixels, with y flipped.
Vec2 Px(float cx, float cy) { return {cx, 1920 - cy}; }

// A bare engine and a pointer router, with builders that place widgets by their centre in absolute
// canvas units, so a test can press at the same numbers it built with. The order of the calls
// matters: of two siblings, the one made later lies on top.
struct UIFixture {
    Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    UIInput ui{engine};
    UIFixture() {
        // The input state is static and outlives the fixture; a pointer left down by one test, or
        // by one round of a loop that makes fixtures, must not reach the next.
        Input::Reset();
        ui.SetScreenSize(1080, 1920);
    }
    SceneObject* MakeCanvas(const char* name, int sortOrder) {
        auto* o = engine.CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A widget centred at (cx, cy) in canvas units.
    SceneObject* Rect(const char* name, SceneObject* parent, float cx, float cy, float w, float h) {
        auto* o = engine.CreateObject(name, parent);
        auto* r = o->AddComponent<UIRect>();
        r->anchor = {0, 0};
        // Anchored at the parent's bottom-left corner (the canvas origin for top-level widgets).
        Vec2 parentMin{0, 0};
        // The parent's centre is its offset plus the corner it is anchored to, and half its size
        // less gives its own bottom-left corner. A 300 x 300 parent centred at (780, 1500) has
        // that corner at (630, 1350), so a child centred on the same point gets the offset (150,
        // 150).
        if (auto* pr = parent->GetComponent<UIRect>()) parentMin = pr->offset + parentMinOf(parent) - pr->size * 0.5f;
        r->offset = Vec2{cx, cy} - parentMin;
        r->size = {w, h};
        return o;
    }
    // Walks up the tree to find the bottom-left corner of o's parent in canvas units, ending with
    // zero where there is no parent or it has no UIRect. The sum holds only for rects anchored at
    // {0, 0} with the offset at their centre, as Rect makes them.
    static Vec2 parentMinOf(SceneObject* o) {
        SceneObject* p = o->parent();
        auto* pr = p ? p->GetComponent<UIRect>() : nullptr;
        return pr ? pr->offset + parentMinOf(p) - pr->size * 0.5f : Vec2{0, 0};
    }
    Button* MakeButton(const char* name, SceneObject* parent, float cx, float cy, float w, float h) {
        auto* o = Rect(name, parent, cx, cy, w, h);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
};

}  // namespace

// The widgets overlap so that each probed point tests one rule. "back" covers x 140 to 940 and y
// 560 to 1360, so a widget inside it that is passed over must give the press to "back", not to
// nothing.
TEST(UIInput, TopmostInteractableWidgetTakesThePress) {
    UIFixture f;
    auto* low = f.MakeCanvas("low", 0);
    auto* high = f.MakeCanvas("high", 5);  // made second but sorted by sortOrder anyway
    f.MakeButton("back", low, 540, 960, 800, 800);
    f.MakeButton("front", low, 300, 960, 200, 200);  // later sibling: on top of back
    auto* parent = f.MakeButton("parent", low, 780, 1500, 300, 300);
    f.MakeButton("child", &parent->object(), 780, 1500, 100, 100);
    f.MakeButton("disabled", low, 540, 700, 200, 200)->interactable = false;
    f.MakeButton("inactive", low, 700, 960, 200, 200)->object().SetActive(false);
    f.MakeButton("switched off", low, 540, 1200, 200, 200)->SetEnabled(false);
    auto* blocker = f.Rect("blocker", low, 780, 700, 200, 200);
    blocker->AddComponent<Image>()->raycastTarget = true;
    f.Rect("decoration", low, 380, 1200, 200, 200)->AddComponent<Image>();  // no raycast target
    f.MakeButton("overlay", high, 150, 200, 300, 300);
    auto* area = f.Rect("joystick", high, 900, 200, 300, 300);
    area->AddComponent<PointerArea>();
    // Same place as "overlay" and made after it, so only the canvas order can decide between the
    // two.
    f.MakeButton("under overlay", low, 150, 200, 300, 300);

    struct Case {
        const char* what;
        Vec2 at;   // canvas units
        const char* taker;  // "" = nothing
        bool blocked;
    };
    const Case cases[] = {
        {"plain hit", {540, 960}, "back", false},
        {"later sibling on top", {300, 960}, "front", false},
        {"child over its parent", {780, 1500}, "child", false},
        {"parent outside the child", {700, 1400}, "parent", false},
        {"non-interactable is passed over", {540, 700}, "back", false},
        {"inactive is passed over", {700, 960}, "back", false},
        {"disabled behaviour is passed over", {540, 1200}, "back", false},
        {"image without raycast target is passed over", {380, 1200}, "back", false},
        {"raycast image blocks", {780, 700}, "blocker", true},
        {"higher canvas wins", {150, 200}, "overlay", false},
        {"pointer area", {900, 200}, "joystick", false},
        {"empty space", {1000, 1800}, "", false},
    };
    for (const Case& c : cases) {
        UIInput::Hit h = f.ui.HitTest(Px(c.at.x, c.at.y));
        std::string got = h.object ? h.object->name : "";
        EXPECT_EQ(got, c.taker) << c.what;
        EXPECT_EQ(h.blocked, c.blocked) << c.what;
    }
}

// The button spans x 440 to 640 and y 910 to 1010. A click needs the press to begin and end on it;
// sliding off and back in between costs nothing.
TEST(UIInput, ButtonClicksOnReleaseInsideOnly) {
    UIFixture f;
    auto* canvas = f.MakeCanvas("c", 0);
    auto* b = f.MakeButton("ok", canvas, 540, 960, 200, 100);
    int clicks = 0;
    b->AddListener([&] { ++clicks; });

    f.ui.PointerDown(Px(540, 960));
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(Input::PrimaryPointerDown());
    f.ui.PointerMove(Px(900, 960));  // slides off: pressed look goes
    EXPECT_FALSE(b->pressed);
    f.ui.PointerMove(Px(560, 970));
    EXPECT_TRUE(b->pressed);
    f.ui.PointerUp(Px(560, 970));
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::PrimaryPointerDown());

    f.ui.PointerDown(Px(540, 960));
    f.ui.PointerUp(Px(540, 1300));  // released outside
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->pressed);

    // Pressed elsewhere, released on the button: no click either.
    f.ui.PointerDown(Px(100, 100));
    f.ui.PointerUp(Px(540, 960));
    EXPECT_EQ(clicks, 1);

    // A handler that destroys the button mid-press is survived.
    f.ui.PointerDown(Px(540, 960));
    // The move and release that follow belong to a press whose button is gone, so the router must
    // not call into it. From here on b is not to be used either; the click count is a local of the
    // test and can still be read.
    f.engine.Destroy(&b->object());
    f.engine.Step(1.0f / 60);
    f.ui.PointerMove(Px(545, 960));
    f.ui.PointerUp(Px(545, 960));
    EXPECT_EQ(clicks, 1);
}

// A button with a hold-off drops presses that begin too soon after it is shown, each time it
// is shown, and what lies beneath does not get them either.
TEST(UIInput, PressesTooSoonAfterAButtonIsShownAreDropped) {
    UIFixture f;
    auto* canvas = f.MakeCanvas("c", 0);
    auto* under = f.MakeButton("under", canvas, 540, 960, 600, 600);
    auto* b = f.MakeButton("choice", canvas, 540, 960, 200, 100);
    b->ignorePressesOnShow = 0.35f;
    int clicks = 0, underClicks = 0;
    b->AddListener([&] { ++clicks; });
    under->AddListener([&] { ++underClicks; });
    auto tap = [&] {
        f.ui.PointerDown(Px(540, 960));
        f.ui.PointerUp(Px(540, 960));
    };
    auto wait = [&](float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.3 s gives 18 frames, 0.1 s gives 6.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) f.engine.Step(1.0f / 60);
    };
    // Each round taps 0.3 s after the button is shown, inside the 0.35 s hold-off, and again at
    // 0.4 s, past it. Only the second tap counts, so the total goes from shown to shown + 1. The
    // second round proves that the hold-off starts anew.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        b->object().SetActive(false);
        b->object().SetActive(true);
        wait(0.3f);
        tap();
        EXPECT_EQ(clicks, shown);
        EXPECT_FALSE(b->pressed);
        wait(0.1f);
        tap();
        EXPECT_EQ(clicks, shown + 1);
    }
    EXPECT_EQ(underClicks, 0);
}

// A hundred pixels are worth one unit: x = 540 gives (540 - 40) / 100 = 5. The listener is called
// only when the clamped and rounded value differs from the last one, hence three reports for six
// dragging moves.
TEST(UIInput, SliderReportsOnlyRealChangesWhileDragged) {
    UIFixture f;
    auto* canvas = f.MakeCanvas("c", 0);
    auto* o = f.Rect("volume", canvas, 540, 960, 1000, 80);  // x from 40 to 1040
    auto* fill = f.Rect("fill", o, 540, 960, 1000, 80)->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->fill = fill;
    std::vector<float> reported;
    s->AddListener([&](float v) { reported.push_back(v); });

    f.ui.PointerDown(Px(40, 960));    // at the left end: value stays 0, nothing reported
    f.ui.PointerMove(Px(60, 960));    // 0.2 rounds to 0
    f.ui.PointerMove(Px(100, 960));   // 0.6 -> 1
    f.ui.PointerMove(Px(120, 980));   // 0.8 -> 1, no change
    f.ui.PointerMove(Px(2000, 960));  // past the end: 10
    f.ui.PointerMove(Px(1500, 900));  // still clamped at 10
    f.ui.PointerMove(Px(540, 960));   // 5
    f.ui.PointerUp(Px(540, 960));
    f.ui.PointerMove(Px(100, 960));   // released: no more dragging
    EXPECT_EQ(reported, (std::vector<float>{1, 10, 5}));
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);

    // This press would mean 9.6, rounded to 10, a real change from 5, so the unchanged count shows
    // that the press was refused.
    s->interactable = false;
    f.ui.PointerDown(Px(1000, 960));
    f.ui.PointerUp(Px(1000, 960));
    EXPECT_EQ(reported.size(), 3u);
}

// Hidden, disabled or switched off while pressed, a touch area gets its release at once, and
// the finger's own release later is not a second one.
TEST(UIInput, APointerAreaSwitchedOffMidPressIsReleasedAtOnce) {
    struct Case {
        const char* what;
        void (*off)(PointerArea&);
    };
    const Case cases[] = {
        {"object hidden", [](PointerArea& a) { a.object().SetActive(false); }},
        {"canvas hidden", [](PointerArea& a) { a.object().parent()->SetActive(false); }},
        {"behaviour disabled", [](PointerArea& a) { a.SetEnabled(false); }},
        {"not interactable", [](PointerArea& a) { a.SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        UIFixture f;
        auto* canvas = f.MakeCanvas("c", 0);
        auto* area = f.Rect("touch", canvas, 540, 600, 1080, 1200)->AddComponent<PointerArea>();
        int downs = 0, ups = 0, drags = 0;
        area->onPointerDown = [&](Vec2) { ++downs; };
        area->onDrag = [&](Vec2) { ++drags; };
        area->onPointerUp = [&](Vec2) { ++ups; };
        f.ui.PointerDown(Px(100, 200));
        // No engine step lies between this call and the checks, so the release has to come out of
        // the switching off itself, not out of a later frame.
        c.off(*area);
        EXPECT_EQ(ups, 1) << c.what;
        EXPECT_FALSE(area->pressed()) << c.what;
        f.ui.PointerMove(Px(150, 250));
        f.ui.PointerUp(Px(150, 250));
        EXPECT_EQ(ups, 1) << c.what << ": released twice";
        EXPECT_EQ(drags, 0) << c.what;
        EXPECT_EQ(downs, 1) << c.what;
    }
}

TEST(UIInput, PointerAreaGetsPressDragAndRelease) {
    UIFixture f;
    auto* canvas = f.MakeCanvas("c", 0);
    auto* area = f.Rect("touch", canvas, 540, 600, 1080, 1200)->AddComponent<PointerArea>();
    std::vector<std::string> log;
    auto rec = [&](const char* what) {
        // The text pointer is copied because rec has returned, and its parameter is gone, by the
        // time the handler runs; log is shared by reference so that the three handlers write one
        // sequence.
        return [&, what](Vec2 p) { log.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); };
    };
    area->onPointerDown = rec("down");
    area->onDrag = rec("drag");
    area->onPointerUp = rec("up");
    f.ui.PointerDown(Px(100, 200));
    f.ui.PointerMove(Px(150, 250));
    f.ui.PointerMove(Px(900, 1700));  // outside the area: still dragged, it holds the pointer
    f.ui.PointerUp(Px(900, 1700));
    f.ui.PointerMove(Px(100, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"down 100,200", "drag 150,250", "drag 900,1700", "up 900,1700"}));
    // The position is tracked even with nothing pressed, and in output pixels with y down: canvas
    // (100, 200) is pixel (100, 1720).
    EXPECT_EQ(Input::PrimaryPointerPosition(), Px(100, 200));
}
