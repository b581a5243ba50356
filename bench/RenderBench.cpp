// Building the world draw list (collect, sort, vertex generation; no GPU submit) for a crowd of
// sprites, as in a stress wave. Target: under 1 ms per frame for 10,000 sprites on one core.
#include <benchmark/benchmark.h>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldRenderer.h"

using namespace platform;

namespace {

// Hands out fixed atlas regions, like a warm atlas would after the first frames.
class FixedTextures : public TextureSource {
public:
    TexRegion Sprite(const std::string& path, float) override {
        TexRegion r = region_;
        r.u0 = float(path.size() % 4) * 0.25f;  // a few distinct pictures on one page
        r.u1 = r.u0 + 0.25f;
        return r;
    }
    TexRegion Solid() override { return region_; }
    TexRegion SoftDot() override { return region_; }
    TexRegion RoundedRect(float& c) override {
        c = 24;
        return region_;
    }
    TexRegion Text(const TextStyle&, TextWait) override { return {}; }

private:
    TexRegion region_{reinterpret_cast<SDL_Texture*>(0x1), 0, 0, 1, 1, 64, 64, 64, 64};
};

void BM_WorldDrawList(benchmark::State& state) {
    Engine engine;
    auto* camObj = engine.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 9;
    cam->transparencySortMode = TransparencySortMode::CustomAxis;
    cam->transparencySortAxis = {1, 1, 1};
    const char* sprites[] = {"sprites/enemies/slime_0.svg", "sprites/enemies/bat_0.svg",
                             "sprites/enemies/skeleton_walk_0.svg", "sprites/spells/fireball.svg"};
    int n = int(state.range(0));
    RandomGenerator rng(1234);
    for (int i = 0; i < n; ++i) {
        auto* o = engine.CreateObject("enemy");
        // Spread over the view and a little beyond it, like a crowd around the hero.
        o->SetPosition({rng.Range(-6.0f, 6.0f), rng.Range(-10.0f, 10.0f)});
        if (i % 5 == 0) o->SetRotation(rng.Range(0.0f, 360.0f));
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = sprites[i % 4];
        s->sortingOrder = i % 3;
        s->flipX = i % 2 == 0;
        s->color = {1, 1, 1, 1};
    }
    FixedTextures textures;
    WorldRenderer renderer;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        renderer.Build(*cam, 1080, 1920, textures, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = double(list.quadCount());
    state.counters["runs"] = double(list.runs().size());
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_WorldDrawList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
