// The game HUD as the scene builds it, laid out on phone screens: the top rows must not
// overlap and must stay out of the notch.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/RunMode.h"
#include "game/SceneId.h"
#include "support/HeadlessVideo.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

using platform::SceneObject;
using platform::UIRect;

// An axis-aligned rectangle copied out of a laid-out object, so the checks below compare plain
// numbers.
struct Box {
    float x0, y0, x1, y1;  // canvas units, y up
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // x = 100 beside one starting at 100 gives 100 < 100, which is false.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    float cx() const { return (x0 + x1) * 0.5f; }
    float cy() const { return (y0 + y1) * 0.5f; }
};

// Turns the corner and size of the object's UIRect into two corners. The object must carry a
// UIRect, and the result is a snapshot that has to be taken again after each layout.
Box BoxOf(SceneObject* o) {
    auto* r = o->GetComponent<UIRect>();
    return {r->rectMin.x, r->rectMin.y, r->rectMin.x + r->rectSize.x, r->rectMin.y + r->rectSize.y};
}

struct Screen {
    const char* what;
    int w, h;
    float safeTop;  // pixels
};

// The game scene as the game builds it, over a scratch data folder, one frame in.
struct HudScene {
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    HudScene() {
        platform::SetDataFolder(dir.path());
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) { e.CreateObject("MenuMarker"); });
        engine.RegisterScene(kGameScene, BuildGameScene);
        engine.LoadSceneNow(kGameScene);
        engine.Step(1.0f / 60);
    }
    ~HudScene() { platform::SetDataFolder(""); }
};

TEST(HudLayout, TopRowsDoNotOverlapAndStayInTheSafeArea) {
    HudScene scene;
    platform::Engine& engine = scene.engine;

    SceneObject* controls = engine.Find("ControlCanvas");
    ASSERT_NE(controls, nullptr);
    auto child = [&](const char* name) {
        SceneObject* o = controls->FindChild(name);
        EXPECT_NE(o, nullptr) << name << " is not on the control canvas";
        return o;
    };
    SceneObject* bar = child("XPBar");
    SceneObject* badge = child("LevelNumber");
    SceneObject* timer = child("TimerText");
    SceneObject* pause = child("PauseButton");
    SceneObject* tree = child("SkillTreeButton");
    ASSERT_TRUE(bar && badge && timer && pause && tree);
    auto* canvas = controls->GetComponent<platform::Canvas>();

    const Screen screens[] = {
        {"reference 9:16", 540, 960, 0},
        {"tall phone with a notch", 1080, 2400, 110},
        {"small tall phone", 720, 1600, 60},
    };
    for (const Screen& s : screens) {
        canvas->safeTop = s.safeTop;
        canvas->SetScreenSize(s.w, s.h);
        canvas->Layout();
        float width = canvas->size().x, height = canvas->size().y;
        float safeTop = height - s.safeTop / canvas->scaleFactor();
        Box b = BoxOf(bar), g = BoxOf(badge), t = BoxOf(timer), p = BoxOf(pause), k = BoxOf(tree);
        SCOPED_TRACE(s.what);

        // The bar spans the screen at the very top, the badge on its left end.
        EXPECT_GE(b.x1 - b.x0, 0.85f * width);
        EXPECT_LE(b.y1, safeTop);
        EXPECT_GE(b.y1, safeTop - 150);
        EXPECT_NEAR(g.cx(), b.x0, 1.0f);
        EXPECT_NEAR(g.cy(), b.cy(), 1.0f);
        EXPECT_LE(g.y1, safeTop);
        EXPECT_GE(g.x0, 0);
        // The timer is centred below them; the buttons sit at the right, below the bar.
        EXPECT_NEAR(t.cx(), width * 0.5f, 1.0f);
        EXPECT_GT(p.cx(), width * 0.5f);
        EXPECT_GT(k.cx(), width * 0.5f);
        EXPECT_LE(p.x1, width);
        const std::pair<const char*, Box> below[] = {{"timer", t}, {"pause", p}, {"skill tree", k}};
        for (auto& [name, box] : below) {
            EXPECT_LE(box.y1, std::min(b.y0, g.y0)) << name << " reaches up into the XP row";
            EXPECT_GE(box.y0, height * 0.5f) << name << " is not in the top half";
        }
        EXPECT_FALSE(t.Overlaps(p)) << "timer and pause button";
        EXPECT_FALSE(t.Overlaps(k)) << "timer and skill-tree button";
        EXPECT_FALSE(p.Overlaps(k)) << "pause and skill-tree buttons";
        for (const Box& button : {p, k}) {
            EXPECT_GE(button.x1 - button.x0, 140);
            EXPECT_GE(button.y1 - button.y0, 140);
        }
    }
}

// The kill and gold tally holds six digits of each, measured with the game's own font at the
// labels' size: each count fits its rectangle, the rectangles stay apart, and the tally stays
// on the screen, clear of the clock, the buttons and the boss bar.
TEST(HudLayout, TheTallyFitsSixDigitsOfKillsAndOfGold) {
    HudScene scene;
    platform::Engine& engine = scene.engine;
    SceneObject* controls = engine.Find("ControlCanvas");
    ASSERT_NE(controls, nullptr);
    SceneObject* tally = controls->FindChild("RunTally");
    ASSERT_NE(tally, nullptr);
    auto part = [&](const char* name) {
        SceneObject* o = tally->FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    };
    SceneObject *caption = part("KillsCaption"), *kills = part("Kills"), *coin = part("Coin"), *gold = part("Gold");
    ASSERT_TRUE(caption && kills && coin && gold);
    kills->GetComponent<platform::TextLabel>()->text = "999999";
    gold->GetComponent<platform::TextLabel>()->text = "999999";

    std::string dataDir = platform::GameDataDir();
    {
        testsupport::SoftwareTarget target;
        platform::SetGameDataDir(dataDir);  // the game's own font, not the test sprites' folder
        ASSERT_NE(target.renderer, nullptr);
        platform::TextCache cache(target.renderer);
        ASSERT_TRUE(cache.fontsAvailable());
        // Canvas units: the label's font size is its height in them.
        auto width = [&](SceneObject* o) {
            auto* l = o->GetComponent<platform::TextLabel>();
            platform::TextStyle st;
            st.text = l->text;
            st.pixelSize = int(l->fontSize);
            st.bold = l->bold;
            return float(cache.Get(st).width) + 2 * l->outlineWidth;
        };
        auto* canvas = controls->GetComponent<platform::Canvas>();
        const Screen screens[] = {{"reference 9:16", 540, 960, 0}, {"tall phone with a notch", 1080, 2400, 110}};
        for (const Screen& sc : screens) {
            SCOPED_TRACE(sc.what);
            canvas->safeTop = sc.safeTop;
            canvas->SetScreenSize(sc.w, sc.h);
            canvas->Layout();
            for (SceneObject* label : {caption, kills, gold}) {
                Box b = BoxOf(label);
                EXPECT_LE(width(label), b.x1 - b.x0) << label->name << " '" << label->GetComponent<platform::TextLabel>()->text << "'";
            }
            Box c = BoxOf(caption), k = BoxOf(kills), i = BoxOf(coin), g = BoxOf(gold), t = BoxOf(tally);
            EXPECT_LE(c.x1, k.x0);
            EXPECT_LE(k.x1, i.x0) << "six digits of kills run into the coin";
            EXPECT_LE(i.x1, g.x0);
            EXPECT_GE(t.x0, 0);
            EXPECT_LE(t.x1, canvas->size().x);
            for (const char* name : {"TimerText", "PauseButton", "SkillTreeButton", "BossBar"}) {
                SceneObject* other = controls->FindChild(name);
                ASSERT_NE(other, nullptr) << name;
                EXPECT_FALSE(t.Overlaps(BoxOf(other))) << name;
            }
        }
    }
    platform::SetGameDataDir(dataDir);
}

// The wave mode's "WAVE n INCOMING" ribbon comes over the field, below the HUD's rows: never
// over the clock, the buttons, the tally or the boss bar.
TEST(HudLayout, TheWaveRibbonStaysBelowTheHudRows) {
    SetRunMode(RunMode::Waves);
    {
        HudScene scene;
        SceneObject* controls = scene.engine.Find("ControlCanvas");
        ASSERT_NE(controls, nullptr);
        SceneObject* ribbon = controls->FindChild("WaveInfo");
        ASSERT_NE(ribbon, nullptr);
        auto* canvas = controls->GetComponent<platform::Canvas>();
        const Screen screens[] = {{"reference 9:16", 540, 960, 0}, {"tall phone with a notch", 1080, 2400, 110}};
        for (const Screen& sc : screens) {
            SCOPED_TRACE(sc.what);
            canvas->safeTop = sc.safeTop;
            canvas->SetScreenSize(sc.w, sc.h);
            canvas->Layout();
            Box r = BoxOf(ribbon);
            for (const char* name : {"TimerText", "PauseButton", "SkillTreeButton", "RunTally", "BossBar"}) {
                SceneObject* other = controls->FindChild(name);
                ASSERT_NE(other, nullptr) << name;
                EXPECT_FALSE(r.Overlaps(BoxOf(other))) << name;
            }
            EXPECT_GT(r.y0, canvas->size().y * 0.5f) << "the ribbon sits in the top half, over the field";
        }
    }
    SetRunMode(RunMode::Timed);
}

}  // namespace
}  // namespace hexfall
