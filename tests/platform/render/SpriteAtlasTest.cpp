// The per-frame rasterising budget: a frame out of time makes no new raster and draws a sprite
// from a size it already has meanwhile; frames that keep running out still get one now and then.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "platform/core/Content.h"
#include "platform/render/SpriteAtlas.h"
#include "support/HeadlessVideo.h"

using namespace platform;

TEST(SpriteAtlas, ABudgetSpreadsNewRastersOverFrames) {
    testsupport::SoftwareTarget target;
    SDL_Renderer* renderer = target.renderer;
    ASSERT_NE(renderer, nullptr);
    {
        SpriteAtlas atlas(renderer);
        atlas.rasterBudgetMs = 1000;
        TexRegion grass = atlas.Sprite("sprites/test/grass.svg", 32);
        EXPECT_TRUE(grass);
        atlas.EndFrame();

        atlas.rasterBudgetMs = 0;  // no time left in these frames
        TexRegion waiting = atlas.Sprite("sprites/test/panel.svg", 32);
        EXPECT_FALSE(waiting) << "a new sprite waits";
        EXPECT_TRUE(waiting.provisional);
        TexRegion standIn = atlas.Sprite("sprites/test/grass.svg", 256);
        EXPECT_EQ(standIn.width, grass.width) << "drawn from the size it has";
        EXPECT_TRUE(standIn.provisional) << "and not to be kept by the caller";
        EXPECT_FALSE(atlas.Sprite("sprites/test/grass.svg", 32).provisional);
        for (int frame = 1; frame < SpriteAtlas::kMaxStarvedFrames; ++frame) {
            atlas.EndFrame();
            EXPECT_FALSE(atlas.Sprite("sprites/test/panel.svg", 32)) << "frame " << frame;
        }
        atlas.EndFrame();
        EXPECT_TRUE(atlas.Sprite("sprites/test/panel.svg", 32)) << "after a few starved frames, one is made";
        EXPECT_EQ(atlas.Sprite("sprites/test/grass.svg", 256).width, grass.width) << "and only one";
        atlas.EndFrame();
        atlas.rasterBudgetMs = -1;
        EXPECT_GT(atlas.Sprite("sprites/test/grass.svg", 256).width, grass.width);
        EXPECT_EQ(atlas.rasterCount(), 3u);

        atlas.maxRasterSize = 48;  // bigger asks share the capped raster
        TexRegion capped = atlas.Sprite("sprites/test/panel.svg", 300);
        EXPECT_EQ(atlas.Sprite("sprites/test/panel.svg", 900).width, capped.width);
        EXPECT_LE(std::max(capped.width, capped.height), 48);
    }
}

// The natural size an SVG declares is taken without rasterising it; it is the size the reader
// gives the whole file, and a declaration in other units is measured the old way.
TEST(SpriteAtlas, NaturalSizesAreTheReadersForEveryTestSvg) {
    testsupport::SoftwareTarget target;
    SDL_Renderer* renderer = target.renderer;
    ASSERT_NE(renderer, nullptr);
    {
        SpriteAtlas atlas(renderer);
        int checked = 0;
        for (const auto& f : std::filesystem::directory_iterator(AssetPath("sprites/test"))) {
            if (f.path().extension() != ".svg") continue;
            const std::string rel = "sprites/test/" + f.path().filename().string();
            SCOPED_TRACE(rel);
            SDL_Surface* whole = IMG_Load(f.path().string().c_str());
            ASSERT_NE(whole, nullptr);
            TexRegion r = atlas.Sprite(rel, 16);
            EXPECT_EQ(r.nativeWidth, float(whole->w));
            EXPECT_EQ(r.nativeHeight, float(whole->h));
            SDL_FreeSurface(whole);
            ++checked;
        }
        EXPECT_GE(checked, 2);
    }
}
