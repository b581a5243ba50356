// --panel with --screenshot: the picture is taken once the panel is fully open, with or
// without --frames.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "meta/MenuRig.h"
#include "meta/SaveStore.h"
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

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A panel plays on copies of the player's files: shop-buy's purchase never reaches the player's
// save (one at 2147483647 gold became 4900 with damage 1), though the panel shows that save.
TEST(DevPanels, APanelNeverWritesThePlayersSave) {
    std::unique_ptr<ScratchFolder> copies;  // outlives the rig's scene, which may save as it goes
    MenuRig rig;                            // its data folder stands for the player's
    rig.save().totalGold = 2147483647;
    rig.save().Save();
    const std::string player = SaveStorePath();
    const std::string before = Slurp(player);
    ASSERT_FALSE(before.empty());

    const DevPanel& shopBuy = *FindDevPanel("shop-buy");
    std::string why;
    copies = PrepareDevPanel(shopBuy, why);
    ASSERT_NE(copies, nullptr) << why;
    rig.engine.LoadSceneNow(kMainMenuScene);
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.save().totalGold, 2147483647) << "the panel reads the player's save";
    ASSERT_TRUE(OpenDevPanel(rig.engine, shopBuy, 0));
    rig.Run(1);
    EXPECT_EQ(rig.save().damageUpgradeLevel, 1) << "the purchase is made, on the copy";
    EXPECT_EQ(Slurp(player), before);
    EXPECT_NE(Slurp(SaveStorePath()), before) << "the copy took the purchase";
}

}  // namespace
}  // namespace hexfall::test
