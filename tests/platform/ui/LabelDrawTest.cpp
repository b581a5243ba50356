// Labels under a text budget that runs out every frame: a changed text stays on screen (its
// previous look) until the new one is made, and a button never shows without its caption.
#include <gtest/gtest.h>
#include <string>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "support/DrawnTexts.h"

using namespace platform;

namespace {

constexpr int kW = 1080, kH = 1920;

struct LabelScreen {
    testsupport::SoftwareTarget target;
    testsupport::DrawnTexts drawn{target.renderer};
    Engine engine;
    SceneObject* canvas = engine.CreateObject("Canvas");
    LabelScreen() { canvas->AddComponent<Canvas>(); }

    TextLabel* Label(const std::string& text, SceneObject* parent, Vec2 at) {
        auto* o = engine.CreateObject(text, parent);
        auto* r = o->AddComponent<UIRect>();
        r->offset = at;
        r->size = {400, 80};
        auto* l = o->AddComponent<TextLabel>();
        l->text = text;
        return l;
    }
    std::multiset<std::string> Frame() {
        engine.Step(1.0f / 60);
        return drawn.DrawFrame(kW, kH);
    }
};

TEST(LabelDraw, AChangedTextShowsItsOldLookUntilTheNewOneIsMade) {
    LabelScreen s;
    ASSERT_NE(s.target.renderer, nullptr);
    TextLabel* clock = s.Label("00:41", s.canvas, {0, 300});
    TextLabel* kills = s.Label("17", s.canvas, {0, 200});
    TextLabel* gold = s.Label("250", s.canvas, {0, 100});
    auto first = s.Frame();
    ASSERT_EQ(first.size(), 3u) << "made without a budget";

    s.drawn.SetTextBudget(0);  // a slow frame after another: one new text a frame
    clock->text = "00:42";
    kills->text = "18";
    gold->text = "255";
    bool allNew = false;
    for (int frame = 0; frame <= UIRenderer::kMaxFramesWaiting; ++frame) {
        SCOPED_TRACE(frame);
        auto shown = s.Frame();
        EXPECT_TRUE(shown.count("00:41") + shown.count("00:42") == 1) << "the clock went blank";
        EXPECT_TRUE(shown.count("17") + shown.count("18") == 1) << "the kills went blank";
        EXPECT_TRUE(shown.count("250") + shown.count("255") == 1) << "the gold went blank";
        allNew = shown.count("00:42") && shown.count("18") && shown.count("255");
    }
    EXPECT_TRUE(allNew) << "a changed text waits a few frames at most";

    // A label cleared and given text again shows nothing of what it said before.
    kills->text = "";
    s.Frame();
    kills->text = "19";
    clock->text = "00:43";  // takes the frame's one new text
    auto shown = s.Frame();
    EXPECT_EQ(shown.count("18"), 0u);
}

TEST(LabelDraw, AButtonShowsWithItsCaptionFromItsFirstFrame) {
    LabelScreen s;
    ASSERT_NE(s.target.renderer, nullptr);
    SceneObject* panel = s.engine.CreateObject("Panel", s.canvas);
    panel->AddComponent<UIRect>()->size = {1000, 1000};
    TextLabel* title = s.Label("GAME OVER", panel, {0, 400});
    TextLabel* time = s.Label("03:12", panel, {0, 300});
    auto button = [&](const char* caption, float y) {
        auto* o = s.engine.CreateObject(std::string(caption) + "Button", panel);
        auto* r = o->AddComponent<UIRect>();
        r->offset = {0, y};
        r->size = {500, 150};
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        // The caption one level down, as the kits build buttons.
        s.Label(caption, o, {0, 0});
    };
    button("RESTART", -200);
    button("MAIN MENU", -400);
    panel->SetActive(false);
    s.Frame();

    s.drawn.SetTextBudget(0);
    panel->SetActive(true);
    auto shown = s.Frame();
    EXPECT_EQ(shown.count("RESTART"), 1u);
    EXPECT_EQ(shown.count("MAIN MENU"), 1u);
    // The rest of the panel may come in over the next frames, all within a few.
    for (int frame = 0; frame < UIRenderer::kMaxFramesWaiting; ++frame) shown = s.Frame();
    EXPECT_EQ(shown.count(title->text), 1u);
    EXPECT_EQ(shown.count(time->text), 1u);
}

}  // namespace
