// A dense fight drawn frame after frame: once the first seconds have made the glyphs of the
// damage numbers and the HUD's counts, the font library renders nothing more, however many
// new numbers come up. (A panel opening would make its own texts; none opens in this fight.)
#include <SDL2/SDL.h>
#include "enemies/FloatingNumber.h"
#include "platform/render/Presentation.h"
#include "support/GameSceneRig.h"
#include "tools/BotKite.h"
#include "tools/StressDriver.h"

namespace hexfall::test {
namespace {

TEST(TextInPlayFrames, ADenseFightRendersNoTextAfterItsFirstSeconds) {
    GameSceneRig rig;
    platform::PresentationConfig config;
    config.headless = true;
    config.audio = false;
    platform::Presentation presentation(rig.engine, config);
    StressDriver stress(600);
    stress.Prepare();
    BotKite bot;
    int numbersShown = 0;
    auto frame = [&](bool draw) {
        bot.Tick(rig.engine);
        stress.Tick(rig.engine, bot);
        rig.Frame();
        if (!draw) return;
        SDL_FreeSurface(presentation.Capture());
        for (auto* n : rig.engine.FindObjectsOfType<FloatingNumber>()) numbersShown += n->isActiveAndEnabled() ? 1 : 0;
    };
    for (int i = 0; i < 180; ++i) frame(i % 3 == 0);
    const uint64_t warm = presentation.textsRenderedTotal();
    EXPECT_GT(warm, 0u) << "the HUD and the first numbers were drawn";
    numbersShown = 0;
    for (int i = 0; i < 180; ++i) frame(i % 2 == 0);
    EXPECT_GT(numbersShown, 200) << "damage numbers came up while it was watched";
    EXPECT_EQ(presentation.textsRenderedTotal(), warm) << "texts rendered in play frames";
}

}  // namespace
}  // namespace hexfall::test
