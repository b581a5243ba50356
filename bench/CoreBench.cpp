// Engine core throughput: routine resumes and per-frame behaviour steps.
#include <benchmark/benchmark.h>
#include "platform/core/Engine.h"

using namespace platform;

namespace {

class Looper : public Behaviour {
public:
    uint64_t resumes = 0;
    Routine Loop() {
        while (true) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

class Ticker : public Behaviour {
public:
    uint64_t frames = 0;
    void OnFrame() override { ++frames; }
};

// Target: 10 million resumes per second on one core.
void BM_RoutineResumes(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine e;
    SceneObject* o = e.CreateObject("host");
    auto* host = o->AddComponent<Looper>();
    for (int i = 0; i < n; ++i) host->StartRoutine(host->Loop());
    e.Step(1.0f / 60);
    uint64_t before = host->resumes;
    for (auto _ : state) e.Step(1.0f / 60);
    state.counters["resumes/s"] = benchmark::Counter(double(host->resumes - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResumes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Same, with the routines spread over one object each (owner lists, many behaviours).
void BM_RoutineResumesManyOwners(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine e;
    std::vector<Looper*> hosts;
    for (int i = 0; i < n; ++i) {
        auto* h = e.CreateObject("host")->AddComponent<Looper>();
        h->StartRoutine(h->Loop());
        hosts.push_back(h);
    }
    e.Step(1.0f / 60);
    for (auto _ : state) e.Step(1.0f / 60);
    uint64_t total = 0;
    for (auto* h : hosts) total += h->resumes;
    state.counters["resumes/s"] = benchmark::Counter(double(total - uint64_t(n)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResumesManyOwners)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Target: a frame of 10,000 active behaviours with trivial frame steps under 0.5 ms.
void BM_FrameOfBehaviours(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine e;
    for (int i = 0; i < n; ++i) e.CreateObject("o")->AddComponent<Ticker>();
    e.Step(1.0f / 60);
    for (auto _ : state) e.Step(1.0f / 60);
    state.counters["behaviours"] = double(n);
}
BENCHMARK(BM_FrameOfBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
