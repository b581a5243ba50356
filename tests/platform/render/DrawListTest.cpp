// Runs of the draw list: which draws share one geometry call, and that an opaque run draws the
// pixels blending would while leaving its texture's blending as it was.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>
#include "platform/render/DrawList.h"
#include "support/HeadlessVideo.h"

using namespace platform;
using testsupport::PixelAt;

// Records draws without submitting them and compares the opaque flag of each resulting run, in
// order. A run continues only while both the texture and the effective opaqueness stay the same.
TEST(DrawList, RunsBreakOnTextureAndOnBlending) {
    // Nothing here is submitted to a renderer, so these addresses serve only as two distinct
    // texture identities.
    auto* a = reinterpret_cast<SDL_Texture*>(0x10);
    auto* b = reinterpret_cast<SDL_Texture*>(0x20);
    const SDL_Color full{255, 255, 255, 255}, faded{255, 255, 255, 200};
    struct Draw {
        SDL_Texture* texture;
        SDL_Color color;
        bool opaque;
    };
    struct Case {
        const char* what;
        std::vector<Draw> draws;
        std::vector<bool> runsOpaque;  // one entry per run, in order
    };
    // Opaqueness asked for by a draw counts only with a full-alpha colour. In the faded case the
    // alpha is 200, so the request for opaque is dropped and the draw joins the blended one after
    // it: one run, not two.
    const Case cases[] = {
        {"same texture, both blended: one run", {{a, full, false}, {a, faded, false}}, {false}},
        {"same texture, both opaque: one run", {{a, full, true}, {a, full, true}}, {true}},
        {"opaque then blended on one texture: two runs", {{a, full, true}, {a, full, false}}, {true, false}},
        {"a faded colour is never opaque", {{a, faded, true}, {a, full, false}}, {false}},
        {"another texture: a new run", {{a, full, true}, {b, full, true}}, {true, true}},
    };
    for (const Case& c : cases) {
        DrawList list;
        for (const Draw& d : c.draws) list.Rect(d.texture, 0, 0, 4, 4, 0, 0, 1, 1, d.color, d.opaque);
        std::vector<bool> got;
        for (const DrawList::Run& r : list.runs()) got.push_back(r.opaque);
        EXPECT_EQ(got, c.runsOpaque) << c.what;
        // Joining draws into a run must not lose any, so there is still one quad per draw.
        EXPECT_EQ(list.quadCount(), c.draws.size()) << c.what;
    }
}

TEST(DrawList, AnOpaqueRunCoversWhatIsUnderItAndKeepsTheTexturesBlending) {
    testsupport::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    SDL_Texture* t = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 1);
    ASSERT_NE(t, nullptr);
    // Left texel opaque green, right half-transparent green.
    const uint32_t texels[2] = {0xff40c020u, 0x8040c020u};
    // The pitch is the byte size of the one row: two texels of four bytes, 8.
    SDL_UpdateTexture(t, nullptr, texels, sizeof texels);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target.renderer, 255, 0, 255, 255);
    SDL_RenderClear(target.renderer);
    DrawList list;
    const SDL_Color white{255, 255, 255, 255};
    list.Rect(t, 0, 0, 32, 64, 0, 0, 0.5f, 1, white, true);     // the opaque texel only
    list.Rect(t, 32, 0, 64, 64, 0.5f, 0, 1, 1, white, false);  // the see-through one
    // Same texture but different opaqueness, so two runs are submitted.
    ASSERT_EQ(list.Submit(target.renderer), 2);
    SDL_RenderPresent(target.renderer);
    testsupport::Rgb opaque = PixelAt(target.surface, 16, 32), blended = PixelAt(target.surface, 48, 32);
    EXPECT_TRUE(testsupport::Near(opaque, {0x40, 0xc0, 0x20}, 1)) << testsupport::ToString(opaque);
    // Half of green's red 0x40 plus half of magenta's 255 gives about 159. Drawn unblended, the
    // texel would leave 0x40 and fail this check.
    EXPECT_GT(blended.r, 0x80) << "the magenta under the see-through texel shows: " << testsupport::ToString(blended);
    SDL_BlendMode after = SDL_BLENDMODE_NONE;
    // An opaque run that left its own mode on the texture would make later see-through draws of it
    // solid.
    SDL_GetTextureBlendMode(t, &after);
    EXPECT_EQ(after, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(t);
}
