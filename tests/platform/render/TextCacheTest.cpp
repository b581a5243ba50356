// The per-frame budget of text making: past it, new texts wait for a later frame, one a frame
// at least; texts already made are always given, and one that cannot wait is made regardless.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include "platform/render/TextCache.h"
#include "support/HeadlessVideo.h"

using namespace platform;

TEST(TextCache, ABudgetSpreadsNewTextsOverFrames) {
    testsupport::SoftwareTarget target;
    SDL_Renderer* renderer = target.renderer;
    ASSERT_NE(renderer, nullptr);
    {
        TextCache cache(renderer);
        ASSERT_TRUE(cache.fontsAvailable());
        auto style = [](const char* text) {
            TextStyle s;
            s.text = text;
            s.pixelSize = 24;
            return s;
        };
        cache.renderBudgetMs = 0;  // no time left in these frames
        EXPECT_TRUE(cache.Get(style("RESUME"))) << "one is made in any frame";
        EXPECT_FALSE(cache.Get(style("OPTIONS"))) << "the next waits";
        EXPECT_TRUE(cache.Get(style("OPTIONS")).provisional) << "put off, not failed";
        EXPECT_TRUE(cache.Get(style("QUIT"), TextWait::MakeNow)) << "one that cannot wait is made past the budget";
        EXPECT_TRUE(cache.Get(style("RESUME"))) << "a made text is given still";
        cache.EndFrame();
        EXPECT_TRUE(cache.Get(style("OPTIONS")));
        EXPECT_FALSE(cache.Get(style("MAIN MENU")));
        cache.EndFrame();
        cache.renderBudgetMs = -1;
        EXPECT_TRUE(cache.Get(style("MAIN MENU")));
        EXPECT_TRUE(cache.Get(style("SKILL TREE")));
        EXPECT_EQ(cache.size(), 5u) << "a text put off is not kept as an empty one";
    }
}
