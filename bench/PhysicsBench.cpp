// A wave of enemies chasing the hero: dynamic circle bodies whose positions game code sets every
// frame, plus trigger zones of spells. One iteration is one engine frame with one physics step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;
constexpr int kSensors = 100;

struct Chaser : Behaviour {
    Vec2 target{0, 0};
    void OnFrame() override {
        Vec2 p = object().position().xy();
        object().SetPosition(Vec2::MoveTowards(p, target, 2 * Time::deltaTime()));
    }
};

// Spell zones drifting in a circle, like orbiting spells.
struct Orbiter : Behaviour {
    float angle = 0, radius = 5, speed = 1;
    void OnFrame() override {
        angle += speed * Time::deltaTime();
        object().SetPosition({radius * std::cos(angle), radius * std::sin(angle)});
    }
};

struct Scene {
    Engine engine;
    PhysicsWorld world{engine};
    uint32_t seed = 12345;
    float Rand01() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    }
    Vec2 InDisc(float r) {
        float a = Rand01() * 2 * kPi, d = r * std::sqrt(Rand01());
        return {d * std::cos(a), d * std::sin(a)};
    }

    Scene(int velocityIterations, int positionIterations, int enemies, BodyType kind = BodyType::Dynamic) {
        world.velocityIterations = velocityIterations;
        world.positionIterations = positionIterations;
        for (int i = 0; i < enemies; ++i) {
            SceneObject* o = engine.CreateObject("enemy");
            o->SetActive(false);
            o->SetPosition(InDisc(60));
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->bodyType = kind;
            rb->linearDamping = 2;
            auto* c = o->AddComponent<CircleCollider2D>();
            c->radius = 0.4f;
            o->AddComponent<Chaser>();
            o->SetActive(true);
        }
        for (int i = 0; i < kSensors; ++i) {
            SceneObject* o = engine.CreateObject("zone");
            o->SetActive(false);
            o->SetPosition(InDisc(40));
            auto* c = o->AddComponent<CircleCollider2D>();
            c->radius = 1.0f;
            c->isTrigger = true;
            if (i % 2 == 0) {
                auto* orbit = o->AddComponent<Orbiter>();
                orbit->angle = Rand01() * 6.28f;
                orbit->radius = 2 + Rand01() * 20;
            }
            o->SetActive(true);
        }
    }
};

void Report(benchmark::State& state, Scene& s, const b2Profile& sum, int steps) {
    state.counters["box2d_ms"] = benchmark::Counter(sum.step / steps);
    state.counters["solve_ms"] = benchmark::Counter(sum.solve / steps);
    state.counters["collide_ms"] = benchmark::Counter(sum.collide / steps);
    state.counters["broadphase_ms"] = benchmark::Counter(sum.broadphase / steps);
    state.counters["contacts"] = benchmark::Counter(double(s.world.world().GetContactCount()));
    state.SetItemsProcessed(int64_t(steps));
}

// Range 0/1: solver iterations. Range 3: enemies. Range 2: seconds of chasing before measuring (0: spread out,
// 12: the inner half has arrived and a packed crowd of a few thousand pushes around the target).
void BM_PhysicsStep(benchmark::State& state) {
    Scene s(int(state.range(0)), int(state.range(1)), int(state.range(3)));
    for (int i = 0; i < int(state.range(2) / kDt); ++i) s.engine.Step(kDt);
    b2Profile sum{};
    int steps = 0;
    for (auto _ : state) {
        s.engine.Step(kDt);
        const b2Profile& p = s.world.world().GetProfile();
        sum.step += p.step;
        sum.solve += p.solve;
        sum.collide += p.collide;
        sum.broadphase += p.broadphase;
        ++steps;
    }
    Report(state, s, sum, steps);
}

BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"vel", "pos", "warmup_s", "enemies"})
    ->Args({8, 3, 0, 5000})
    ->Args({8, 3, 12, 5000})
    ->Args({4, 2, 12, 5000})
    ->Args({2, 1, 12, 5000})
    ->Args({12, 4, 12, 5000})
    ->Args({8, 3, 12, 1000})
    ->Args({8, 3, 12, 2000})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The same wave as crowd bodies, as the game's enemies are. Reports the cost per enemy, which
// should stay flat as the crowd grows.
void BM_CrowdStep(benchmark::State& state) {
    const int enemies = int(state.range(1));
    Scene s(8, 3, enemies, BodyType::Crowd);
    for (int i = 0; i < int(state.range(0) / kDt); ++i) s.engine.Step(kDt);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) s.engine.Step(kDt);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["us_per_enemy"] = seconds / double(state.iterations()) / enemies * 1e6;
    state.counters["agents"] = double(s.world.crowdCount());
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_CrowdStep)
    ->ArgNames({"warmup_s", "enemies"})
    ->Args({12, 1000})
    ->Args({12, 2000})
    ->Args({12, 5000})
    ->Args({12, 10000})
    ->Args({0, 10000})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
