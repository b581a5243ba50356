// The per-frame rasterising budget: a frame out of time makes no new raster and draws a sprite
// from a size it already has meanwhile; frames that keep running out still get one now and then.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include "platform/core/Content.h"
#include "platform/render/SpriteAtlas.h"
#include "support/HeadlessVideo.h"
#include "support/TempDir.h"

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

// A sprite's size comes from its file's header: one that declares only a viewBox is not
// rasterised whole to learn it, and one past the bound is refused without any raster at all
// (a viewBox of 15000 x 15000 once cost 918 MB at start).
TEST(SpriteAtlas, SizesComeFromTheHeaderAndAreBounded) {
    testsupport::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/assets/sprites");
    std::ofstream(dir.path() + "/assets/sprites/tall.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 60\"/>";
    std::ofstream(dir.path() + "/assets/sprites/huge.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 6000 6000\"/>";
    const std::string previous = GameDataDir();
    SetGameDataDir(dir.path());
    {
        SpriteAtlas atlas(target.renderer);
        TexRegion huge = atlas.Sprite("sprites/huge.svg", 16);
        EXPECT_FALSE(huge) << "refused";
        EXPECT_EQ(atlas.rasterCount(), 0u);
        TexRegion tall = atlas.Sprite("sprites/tall.svg", 16);
        EXPECT_TRUE(tall);
        EXPECT_EQ(tall.nativeWidth, 30.0f);
        EXPECT_EQ(tall.nativeHeight, 60.0f);
        EXPECT_EQ(atlas.rasterCount(), 1u) << "the one raster drawn, none to measure";
    }
    SetGameDataDir(previous);
}

// A picture with no see-through texel is marked opaque, so the ground may be drawn unblended;
// one with transparent corners is not.
TEST(SpriteAtlas, OnlyPicturesWithoutSeeThroughTexelsAreOpaque) {
    testsupport::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    SpriteAtlas atlas(target.renderer);
    const struct {
        const char* path;
        bool opaque;
    } cases[] = {{"sprites/test/grass.svg", true}, {"sprites/test/panel.svg", false}};
    for (const auto& c : cases)
        for (float size : {24.0f, 96.0f}) {
            TexRegion r = atlas.Sprite(c.path, size);
            ASSERT_TRUE(r) << c.path;
            EXPECT_EQ(r.opaque, c.opaque) << c.path << " at " << size;
        }
}
