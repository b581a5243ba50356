/*
 * Times the engine on a fixed workload and prints a summary line for each enemy count.
 * BenchCommand checks the arguments, then calls RunChase once per count; RunChase builds a fresh
 * engine and scene, steps it, and reads the results out before the engine is destroyed. While it
 * steps, the hero circles, the enemies walk at it, contact events keep ChaseRange's list, and
 * ChaseQueries scans that list. The generator's fixed seed and the constant time step give equal
 * settings the same starting layout and simulated time.
 */
#include "tools/ChaseBench.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ostream>
#include <fmt/format.h>
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/core/SimMath.h"

namespace hexfall {

namespace {

using Clock = std::chrono::steady_clock;
using platform::SceneObject;
using platform::Vec2;

// Taken before main runs: the first run's wall time counts from process start.
const Clock::time_point kProcessStart = Clock::now();

// The workload's generator: a 32-bit LCG in exact integers, read as a double in [0, 1).
struct Lcg {
    uint32_t s = 1;
    double NextUnit() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From s = 1 the
        // first state is 1015568748, read as about 0.2365; dividing by 2^32 keeps the result below
        // 1.
        s = uint32_t(1664525u * s + 1013904223u);
        return double(s) / 4294967296.0;
    }
};

class ChaseHero : public platform::Behaviour {
public:
    // The angle starts at 0, matching the hero's starting place of (5, 0) in RunChase. At 0.8
    // radians a second on a radius of 5 the hero moves 4 units a second, twice an enemy's speed.
    double theta = 0;
    void OnFrame() override {
        theta += 0.8 * double(platform::Time::deltaTime());
        object().SetPosition({5 * platform::SimMath::Cos(float(theta)), 5 * platform::SimMath::Sin(float(theta)), 0});
    }
};

// The trigger's list, kept from enter and exit events only.
class ChaseRange : public platform::Behaviour {
public:
    ChaseRange() { SetSteps(0); }
    std::vector<SceneObject*> list;
    void OnContactBegin(platform::Collider2D& other) override { list.push_back(&other.object()); }
    void OnContactEnd(platform::Collider2D& other) override {
        // Erasing keeps the others in order, which matters because ChaseQueries settles equal
        // distances by the earlier entry.
        auto it = std::find(list.begin(), list.end(), &other.object());
        if (it != list.end()) list.erase(it);
    }
};

class ChaseEnemy : public platform::Behaviour {
public:
    SceneObject* hero = nullptr;
    void OnFrame() override {
        // The object's position is the body's: the latest step wrote it back, and our own
        // teleports since then are in it too.
        Vec2 p = object().position().xy();
        Vec2 h = hero->position().xy();
        Vec2 d = h - p;
        float dist = std::sqrt(d.x * d.x + d.y * d.y);
        // Stopping at distance 1 also keeps the division below away from zero.
        if (dist <= 1.0f) return;
        // The share of the gap to cover this frame: at distance 10 and 1/60 s it is 0.0033, a move
        // of 0.033 units. The cap at 1 stops a long frame from overshooting the hero.
        float step = std::min(1.0f, 2.0f * platform::Time::deltaTime() / dist);
        p = p + d * step;
        object().SetPosition({p.x, p.y, 0});
    }
};

class ChaseQueries : public platform::Behaviour {
public:
    ChaseRange* range = nullptr;
    SceneObject* hero = nullptr;
    uint64_t checksum = 0;
    void OnFrame() override {
        Vec2 h = hero->position().xy();
        // Nothing moves inside this loop, so the twenty scans find the same enemy and add its id
        // twenty times; the repetition is load. An empty list adds nothing.
        for (int q = 0; q < 20; ++q) {
            SceneObject* best = nullptr;
            float bestD = 0;
            for (SceneObject* e : range->list) {
                Vec2 d = e->position().xy() - h;
                float d2 = d.x * d.x + d.y * d.y;
                if (!best || d2 < bestD) {
                    best = e;
                    bestD = d2;
                }
            }
            if (best) checksum += best->id();
        }
    }
};

}  // namespace

ChaseResult RunChase(int32_t n, const ChaseSettings& settings) {
    auto start = Clock::now();
    ChaseResult r;
    r.enemies = n;
    std::vector<double> ms;
    {
        platform::Engine engine;
        // Declared after the engine it is built on, so it is destroyed first.
        platform::PhysicsWorld physics(engine);
        physics.crowdSeparationPasses = settings.separationPasses;

        SceneObject* hero = engine.CreateObject("Hero");
        hero->SetPosition({5, 0, 0});
        hero->AddComponent<ChaseHero>();
        // A child of the hero, so the sensor travels with it.
        SceneObject* trigger = engine.CreateObject("Range", hero);
        auto* sensor = trigger->AddComponent<platform::CircleCollider2D>();
        sensor->radius = 8;
        sensor->isTrigger = true;
        auto* range = trigger->AddComponent<ChaseRange>();

        Lcg lcg;
        std::vector<SceneObject*> enemies;
        for (int32_t i = 0; i < n; ++i) {
            // Distance is drawn before angle; swapping the two draws would change the layout. The
            // first enemy lands at 12 + 6 * 0.2365, about 13.42 from the origin.
            double dist = 12 + 6 * lcg.NextUnit();
            double angle = 2 * 3.14159265358979323846 * lcg.NextUnit();
            SceneObject* e = engine.CreateObject("Enemy");
            e->SetActive(false);  // the body is made with its settings when it goes live
            e->SetPosition({float(dist) * platform::SimMath::Cos(float(angle)), float(dist) * platform::SimMath::Sin(float(angle)), 0});
            auto* rb = e->AddComponent<platform::Rigidbody2D>();
            rb->bodyType = platform::BodyType::Crowd;
            rb->mass = 1;
            rb->linearDamping = 0;
            rb->gravityScale = 0;
            rb->fixedRotation = true;
            rb->allowSleep = true;
            rb->bullet = false;
            auto* c = e->AddComponent<platform::CircleCollider2D>();
            c->radius = 0.4f;
            c->friction = 1;
            c->restitution = 0;
            e->AddComponent<ChaseEnemy>()->hero = hero;
            // Last, once the body, collider and hero pointer are in place: ChaseEnemy::OnFrame
            // uses hero without a null check.
            e->SetActive(true);
            enemies.push_back(e);
        }
        SceneObject* qo = engine.CreateObject("Queries");
        auto* queries = qo->AddComponent<ChaseQueries>();
        queries->range = range;
        queries->hero = hero;

        const float dt = 1.0f / 60.0f;
        for (int f = 0; f < settings.warmupFrames; ++f) engine.Step(dt);
        ms.reserve(size_t(settings.measuredFrames));
        for (int f = 0; f < settings.measuredFrames; ++f) {
            auto t0 = Clock::now();
            engine.Step(dt);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        r.physicsSteps = engine.physicsStepCount();
        r.finalInRange = range->list.size();
        r.nearestChecksum = queries->checksum;
        uint64_t h = 1469598103934665603ull;  // FNV-1a over the positions' bits
        for (SceneObject* e : enemies) {
            Vec2 p = e->position().xy();
            uint32_t bits[2];
            std::memcpy(bits, &p, sizeof bits);
            for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        }
        r.stateHash = h;
    }
    std::sort(ms.begin(), ms.end());
    size_t m = ms.size();
    // For 600 samples the median is the mean of ms[299] and ms[300], and the rank is 540, so p90
    // is ms[539]. With one sample both are that sample; with none they stay 0.
    if (m) {
        r.medianMs = m % 2 ? ms[m / 2] : 0.5 * (ms[m / 2 - 1] + ms[m / 2]);
        size_t rank = std::max<size_t>(1, size_t(std::ceil(0.9 * double(m))));
        r.p90Ms = ms[rank - 1];
    }
    // Taken after the block closes, so it covers setup, warm-up and engine teardown as well as the
    // measured frames.
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return r;
}

std::string BenchUsage() {
    return "Usage: hexfall bench chase [--enemies N] [--passes N] [--warmup FRAMES] [--frames FRAMES] [--verbose]\n"
           "\n"
           "The chase workload: N enemies (default: 350, 1000, 5000 and 10000 in turn) chase a hero on a\n"
           "circle; 120 warm-up frames, then 600 measured ones. One line per N:\n"
           "  chase N=<N> median_ms=<..> p90_ms=<..> wall_s=<..>\n";
}

int BenchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto fail = [&](const std::string& m) {
        err << "hexfall: bench: " << m << "\n\n" << BenchUsage();
        return 2;
    };
    if (args.empty()) return fail("which benchmark? (chase)");
    if (args[0] != "chase") return fail("unknown benchmark '" + args[0] + "'");
    std::vector<int32_t> counts;
    ChaseSettings settings;
    bool verbose = false;
    // All arguments are checked before the first run, so a bad flag at the end costs no benchmark
    // time.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--verbose") { verbose = true; continue; }
        if (a != "--enemies" && a != "--passes" && a != "--warmup" && a != "--frames")
            return fail("unknown option '" + a + "'");
        if (i + 1 >= args.size()) return fail("option '" + a + "' needs a value");
        const std::string& v = args[++i];
        long long n = 0;
        // At most nine digits, so stoll cannot overflow; signs, spaces and decimal points are
        // refused here.
        bool digits = !v.empty() && v.size() < 10 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) n = std::stoll(v);
        if (a == "--enemies") {
            if (!digits || n < 1 || n > 200000) return fail("--enemies '" + v + "' must be 1 to 200000");
            // Repeating --enemies adds another run, in the order given; for the other options with
            // a value, the last one wins.
            counts.push_back(int32_t(n));
        } else if (a == "--warmup" || a == "--frames") {
            // For profiling only: the published figures use 120 and 600.
            if (!digits || n < (a == "--frames" ? 1 : 0) || n > 100000) return fail(a + " '" + v + "' is out of range");
            (a == "--warmup" ? settings.warmupFrames : settings.measuredFrames) = int(n);
        } else {
            if (!digits || n < 1 || n > 100) return fail(a + " '" + v + "' must be 1 to 100");
            settings.separationPasses = int(n);
        }
    }
    if (counts.empty()) counts = {350, 1000, 5000, 10000};
    bool first = true;
    for (int32_t n : counts) {
        ChaseResult r = RunChase(n, settings);
        // A lone run reports the time since process start, program startup included; with several
        // counts each keeps the time RunChase took.
        if (first && counts.size() == 1)
            r.wallSeconds = std::chrono::duration<double>(Clock::now() - kProcessStart).count();
        first = false;
        out << fmt::format("chase N={} median_ms={:.3f} p90_ms={:.3f} wall_s={:.3f}\n", n, r.medianMs, r.p90Ms, r.wallSeconds);
        out.flush();
        if (verbose)
            err << fmt::format("  steps={} in_range_at_end={} checksum={} state_hash={:016x} passes={}\n", r.physicsSteps,
                               r.finalInRange, r.nearestChecksum, r.stateHash, settings.separationPasses);
    }
    return 0;
}

}  // namespace hexfall
