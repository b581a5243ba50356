// The per-frame budget of text making: past it, new texts wait for a later frame, one a frame
// at least; texts already made are always given, and one that cannot wait is made regardless.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include "platform/core/Content.h"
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

// The arrows of the upgrade pop-up ("LV 1 → 2", "▶") are in both fonts the desktop build ships.
TEST(TextCache, TheNativeFontsHoldThePopUpsArrows) {
    testsupport::UseDummyDrivers();
    testsupport::UseTestData();
    ASSERT_TRUE(TTF_WasInit() > 0 || TTF_Init() == 0);
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        TTF_Font* font = TTF_OpenFont((platform::GameDataDir() + "/fonts/" + file).c_str(), 24);
        ASSERT_NE(font, nullptr) << file;
        for (Uint32 glyph : {0x2192u, 0x25B6u}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph)) << file << " U+" << std::hex << glyph;
        TTF_CloseFont(font);
    }
}
