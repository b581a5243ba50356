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

namespace {
// The region drawn over black into the 64x64 target, as ARGB pixels.
std::vector<uint32_t> DrawnPixels(testsupport::SoftwareTarget& target, const TexRegion& region) {
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    int w = 0, h = 0;
    SDL_QueryTexture(region.texture, nullptr, nullptr, &w, &h);
    SDL_Rect from{int(region.u0 * float(w)), int(region.v0 * float(h)), region.width, region.height};
    SDL_Rect at{0, 0, region.width, region.height};
    SDL_RenderCopy(target.renderer, region.texture, &from, &at);
    SDL_RenderPresent(target.renderer);
    auto* p = static_cast<const uint32_t*>(target.surface->pixels);
    return {p, p + 64 * 64};
}
}  // namespace

// Damage numbers and tallies are laid out from glyphs rendered once per look: new numbers of a
// look cost the font library nothing, other texts are rendered as before, and the numbers look
// as the font library draws the whole line.
TEST(TextCache, CounterTextsComeFromGlyphsRenderedOnce) {
    testsupport::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    TextCache cache(target.renderer);
    ASSERT_TRUE(cache.fontsAvailable());
    TextStyle number;
    number.pixelSize = 20;
    number.outline = true;
    number.outlinePixels = 2;
    number.text = "12";
    ASSERT_TRUE(cache.Get(number));
    const uint64_t afterGlyphs = cache.textsRenderedTotal();
    EXPECT_GT(afterGlyphs, 0u) << "the look's glyphs";
    for (const char* text : {"345", "0:59", "+17", "99/100", "1,250", "x2"}) {
        number.text = text;
        EXPECT_TRUE(cache.Get(number)) << text;
    }
    EXPECT_EQ(cache.textsRenderedTotal(), afterGlyphs) << "numbers of a known look";
    number.text = "345";
    TexRegion first = cache.Get(number);
    number.text = "0:59";
    TexRegion second = cache.Get(number);
    EXPECT_EQ(first.texture, second.texture) << "numbers share a page, so they draw in one batch";
    EXPECT_NE(first.u0, second.u0);
    number.text = "LEVEL UP";
    EXPECT_TRUE(cache.Get(number));
    EXPECT_EQ(cache.textsRenderedTotal(), afterGlyphs + 1) << "words go to the font library";
    EXPECT_EQ(cache.textsRenderedThisFrame(), int(afterGlyphs + 1));
    cache.EndFrame();
    EXPECT_EQ(cache.textsRenderedLastFrame(), int(afterGlyphs + 1));
    EXPECT_EQ(cache.textsRenderedThisFrame(), 0);

    // Against the font library's own line, both over black.
    TextStyle plain;
    plain.pixelSize = 20;
    plain.r = 255, plain.g = 220, plain.b = 40;
    plain.text = "1234";
    TexRegion composed = cache.Get(plain);
    ASSERT_TRUE(composed);
    TTF_Font* font = TTF_OpenFont((platform::GameDataDir() + "/fonts/DejaVuSans-Bold.ttf").c_str(), 20);
    ASSERT_NE(font, nullptr);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "1234", {255, 220, 40, 255});
    TTF_CloseFont(font);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(composed.width, line->w);
    EXPECT_EQ(composed.height, line->h);
    SDL_Texture* reference = SDL_CreateTextureFromSurface(target.renderer, line);
    SDL_SetTextureBlendMode(reference, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(line);
    TexRegion whole;
    whole.texture = reference;
    whole.width = composed.width;
    whole.height = composed.height;
    std::vector<uint32_t> ours = DrawnPixels(target, composed), theirs = DrawnPixels(target, whole);
    SDL_DestroyTexture(reference);
    int lit = 0, differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        lit += (theirs[i] & 0xffffff) != 0;
        int worst = 0;
        for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((ours[i] >> shift) & 255) - int((theirs[i] >> shift) & 255)));
        differing += worst > 24;
    }
    EXPECT_GT(lit, 100);
    EXPECT_LE(differing, lit / 50) << "of " << lit << " lit pixels";
}
