// --panel with --screenshot: the picture is taken once the panel is fully open, with or
// without --frames.
#include <gtest/gtest.h>
#include "progression/SpellButton.h"
#include "support/GameSceneRig.h"
#include "tools/DevPanels.h"

namespace hexfall::test {
namespace {

TEST(DevPanels, ThePictureFrameComesAfterThePanelHasOpened) {
    struct Case {
        const char* panel;
        bool (*open)(GameSceneRig&);
    };
    const Case cases[] = {
        {"levelup", [](GameSceneRig& r) { return r.levels().spellButtonsUI->activeInHierarchy(); }},
        {"upgrade",
         [](GameSceneRig& r) {
             auto* offer = r.engine.FindObjectOfType<SpellButton>(true);
             return offer->UpgradeUI && offer->UpgradeUI->activeInHierarchy();
         }},
        {"ad", [](GameSceneRig& r) { return r.sdk().showing(); }},
        {"pause", [](GameSceneRig& r) { return r.pause().pauseMenuUI->activeInHierarchy(); }},
    };
    // Each panel is tried on the default schedule and again with the picture asked for at frame
    // 200.
    for (std::optional<int> frames : {std::optional<int>{}, std::optional<int>{200}}) {
        const DevPanelFrames at = DevPanelSchedule(frames);
        if (frames) {
            EXPECT_EQ(at.shotAt, uint64_t(*frames)) << "--frames names the picture's frame";
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.panel) + (frames ? " with --frames" : " without --frames"));
            const DevPanel* panel = FindDevPanel(c.panel);
            ASSERT_NE(panel, nullptr);
            GameSceneRig rig;  // frame 1 has run
            rig.player().invulnerable = true;
            // The rig's constructor has already run one frame, so stopping short of shotAt leaves
            // exactly shotAt frames done. With --frames 200, f goes from 1 to 199, and 1 + 199 =
            // 200.
            for (uint64_t f = 1; f < at.shotAt; ++f) {
                // Opening takes two calls, step 0 at openAt and step 1 thirty frames later, which
                // is half a second at the rig's 60 frames a second. Both have to fall before
                // shotAt, or the second one is never made.
                if (f == at.openAt || f == at.openAt + 30) {
                    ASSERT_TRUE(OpenDevPanel(rig.engine, *panel, f == at.openAt ? 0 : 1));
                }
                rig.Frame();
            }
            EXPECT_TRUE(c.open(rig)) << "not open at the picture's frame " << at.shotAt;
        }
    }
}

}  // namespace
}  // namespace hexfall::test
