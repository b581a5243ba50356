// Draw order of a large crowd (the radix-sorted path) and culling, without any SDL renderer.
#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TiledRenderer.h"
#include "platform/render/WorldRenderer.h"

using namespace platform;

namespace {

class FakeTextures : public TextureSource {
public:
    TexRegion Sprite(const std::string&, float) override { return region; }
    TexRegion Solid() override { return region; }
    TexRegion SoftDot() override { return region; }
    TexRegion RoundedRect(float& c) override {
        c = 1;
        return region;
    }
    TexRegion Text(const TextStyle&, TextWait) override { return {}; }
    TexRegion region{reinterpret_cast<SDL_Texture*>(0x10), 0, 0, 1, 1, 8, 8, 8, 8};
};

struct Placed {
    int order;
    float x, y;
    int id;  // creation order
};

// Draws `sprites` and returns the ids in the order their quads were emitted (ids ride in the colour).
std::vector<int> DrawOrder(const std::vector<Placed>& sprites, TransparencySortMode mode, Vec3 axis) {
    Engine engine;
    auto* cam = engine.CreateObject("cam")->AddComponent<Camera>();
    cam->orthographicSize = 10;
    cam->transparencySortMode = mode;
    cam->transparencySortAxis = axis;
    for (const Placed& p : sprites) {
        auto* o = engine.CreateObject("s");
        o->SetPosition({p.x, p.y});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sortingOrder = p.order;
        s->size = {0.1f, 0.1f};
        s->color = {float(p.id % 256) / 255.0f, float(p.id / 256) / 255.0f, 0, 1};
    }
    // Switching objects off and on reorders the renderer's active list: creation order must
    // come from the components, not from the list.
    auto& objs = engine.objects();
    for (size_t i = 1; i < objs.size(); i += 3) objs[i]->SetActive(false);
    for (size_t i = 1; i < objs.size(); i += 3) objs[i]->SetActive(true);
    FakeTextures tex;
    WorldRenderer r;
    DrawList list;
    r.Build(*cam, 500, 1000, tex, list);
    std::vector<int> ids;
    for (size_t i = 0; i < list.vertices().size(); i += 4) {
        SDL_Color c = list.vertices()[i].color;
        ids.push_back(c.r + 256 * c.g);
    }
    return ids;
}

std::vector<Placed> Crowd(int n, uint32_t seed) {
    RandomGenerator rng(seed);
    std::vector<Placed> v;
    for (int i = 0; i < n; ++i) {
        // Few orders and coarse positions, so ties on order and on axis distance both happen.
        Placed p{rng.Range(-2, 3), float(rng.Range(-8, 9)) * 0.5f, float(rng.Range(-8, 9)) * 0.5f, i};
        v.push_back(p);
    }
    return v;
}

}  // namespace

TEST(WorldRenderer, CrowdIsDrawnBySortingOrderThenAxisThenCreation) {
    for (int n : {10, 3000}) {  // the small list and the radix-sorted one
        auto crowd = Crowd(n, 77);
        struct Mode {
            TransparencySortMode mode;
            Vec3 axis;
        };
        for (Mode m : {Mode{TransparencySortMode::CustomAxis, {1, 1, 1}}, Mode{TransparencySortMode::CustomAxis, {0, 1, 0}},
                       Mode{TransparencySortMode::Default, {0, 1, 0}}}) {
            auto expected = crowd;
            bool axis = m.mode == TransparencySortMode::CustomAxis;
            std::stable_sort(expected.begin(), expected.end(), [&](const Placed& a, const Placed& b) {
                float pa = axis ? a.x * m.axis.x + a.y * m.axis.y : 0, pb = axis ? b.x * m.axis.x + b.y * m.axis.y : 0;
                return std::make_tuple(a.order, -pa) < std::make_tuple(b.order, -pb);
            });
            std::vector<int> want;
            for (auto& p : expected) want.push_back(p.id);
            EXPECT_EQ(DrawOrder(crowd, m.mode, m.axis), want) << "n=" << n << " axis y=" << m.axis.y;
        }
    }
}

TEST(WorldRenderer, OffScreenSpritesAreNotEmitted) {
    // The view is 10 x 20 units around the origin.
    std::vector<Placed> v = {{0, 0, 0, 0}, {0, 4.9f, 9.9f, 1}, {0, 5.2f, 0, 2}, {0, 0, -10.2f, 3}, {0, -40, 3, 4}};
    EXPECT_EQ(DrawOrder(v, TransparencySortMode::Default, {}), (std::vector<int>{0, 1}));
}

// An opaque picture repeated as the ground is drawn unblended, in its own run; a sprite of the
// same picture, and the ground tinted see-through, still blend.
TEST(WorldRenderer, OnlyTheOpaqueGroundSkipsBlending) {
    for (float groundAlpha : {1.0f, 0.5f}) {
        Engine engine;
        auto* cam = engine.CreateObject("cam")->AddComponent<Camera>();
        cam->orthographicSize = 10;
        auto* ground = engine.CreateObject("ground")->AddComponent<TiledRenderer>();
        ground->size = {40, 40};
        ground->color.a = groundAlpha;
        auto* s = engine.CreateObject("s")->AddComponent<SpriteRenderer>();
        s->size = {1, 1};
        FakeTextures tex;
        tex.region.opaque = true;
        WorldRenderer r;
        DrawList list;
        r.Build(*cam, 500, 1000, tex, list);
        ASSERT_EQ(list.runs().size(), groundAlpha == 1.0f ? 2u : 1u) << "alpha " << groundAlpha;
        EXPECT_EQ(list.runs().front().opaque, groundAlpha == 1.0f);
        EXPECT_FALSE(list.runs().back().opaque) << "the sprite";
    }
}
