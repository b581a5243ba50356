// The crowd store on its own: integration with damping, separation, grid queries, determinism.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "platform/physics/CrowdStore.h"

namespace {
using platform::CrowdStore;
using platform::Vec2;

// Drives a CrowdStore with no engine or world around it. Agents are added with a position, radius,
// mass, damping and layer, and the index that Add returns is then used to push, move, switch off
// and read them. A typical test sets up its agents, calls Step with the fixed kDt and a table of
// layer masks, and compares the state with numbers worked out beside it. The larger tests use
// seeded piles and check the result with a plain loop over the agents.
constexpr float kDt = 0.02f;

// Row i holds the layers that layer i collides with, one bit each, all on at first. A pair is
// turned off by clearing its bit in both rows, as the layer test does.
struct Matrix {
    uint32_t rows[32];
    Matrix() {
        for (auto& r : rows) r = ~0u;
    }
};

struct DecayCase {
    float damping, mass;
    friend void PrintTo(const DecayCase& c, std::ostream* os) { *os << "damping " << c.damping << ", mass " << c.mass; }
};

class CrowdDecayTest : public ::testing::TestWithParam<DecayCase> {};

// A knock-back is one step of force: the speed it gives shrinks by 1/(1 + dt*damping) per step.
TEST_P(CrowdDecayTest, KnockBackGivesSpeedOnceThenDecays) {
    const DecayCase k = GetParam();
    CrowdStore s;
    Matrix m;
    int32_t a = s.Add({0, 0}, 0.4f, k.mass, k.damping, 0);
    s.AddForce(a, {1000, 0});
    s.Step(kDt, m.rows);
    float keep = 1.0f / (1.0f + kDt * k.damping);
    // With damping 2 and mass 1, keep is 1 / 1.04 = 0.9615 and the first speed is 1000 * 0.02 *
    // 0.9615 = 19.23. Damping already acts in the step that applies the force.
    float v = 1000 / k.mass * kDt * keep;
    EXPECT_FLOAT_EQ(s.velocity(a).x, v);
    EXPECT_FLOAT_EQ(s.velocity(a).y, 0);
    // The step moves the agent with its new, damped speed, so the first step already counts toward
    // x.
    float x = v * kDt;
    for (int i = 0; i < 20; ++i) {
        s.Step(kDt, m.rows);
        v *= keep;
        x += v * kDt;
    }
    EXPECT_NEAR(s.velocity(a).x, v, 1e-4f * v + 1e-6f);
    EXPECT_NEAR(s.position(a).x, x, 1e-4f * x);
    if (k.damping > 0) {
        // Fails if damping is ignored: at damping 2 the 21 steps leave 0.9615^21, about 0.44, of
        // the undamped speed.
        EXPECT_LT(s.velocity(a).x, 1000 / k.mass * kDt * 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Damping, CrowdDecayTest,
                         ::testing::Values(DecayCase{0, 1}, DecayCase{2, 1}, DecayCase{10, 2}, DecayCase{4, 40}));

TEST(CrowdStore, ForceOnAnOffAgentIsDroppedAndItKeepsItsSpeed) {
    CrowdStore s;
    Matrix m;
    int32_t a = s.Add({0, 0}, 0.4f, 1, 0, 0);
    s.SetVelocity(a, {1, 0});
    s.SetEnabled(a, false);
    s.AddForce(a, {1000, 0});
    s.Step(kDt, m.rows);
    EXPECT_EQ(s.position(a), (Vec2{0, 0}));
    s.SetEnabled(a, true);
    // A force kept while the agent was off would show here as a speed of 1 + 1000 * 0.02 = 21.
    s.Step(kDt, m.rows);
    EXPECT_FLOAT_EQ(s.velocity(a).x, 1);
    EXPECT_FLOAT_EQ(s.position(a).x, kDt);
}

// A random pile of mixed sizes and masses, bosses included, squeezed into a small square.
void FillPile(CrowdStore& s, uint32_t seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-6, 6), rad(0.35f, 0.56f), mass(1, 5);
    for (int i = 0; i < n; ++i) s.Add({pos(rng), pos(rng)}, rad(rng), mass(rng), 0, 8);
    s.Add({0, 0}, 1.5f, 60, 0, 8);
    s.Add({3, 3}, 1.2f, 40, 0, 8);
}

// Overlap of each touching pair as a share of the two radii.
struct Overlaps {
    float deepest = 0, deepestWithLarge = 0, mean = 0, deeperThanAQuarter = 0;  // the last: share of pairs
};

// Tries each pair once. Radii of 0.5 and 0.5 at distance 0.6 give (1 - 0.6) / 1 = 0.4, which
// counts as deep; circles that only touch give 0 and are left out of the mean.
Overlaps Measure(const CrowdStore& s) {
    Overlaps o;
    double sum = 0;
    int touching = 0, deep = 0;
    for (int32_t i = 0; i < s.end(); ++i)
        for (int32_t j = i + 1; j < s.end(); ++j) {
            if (!s.live(i) || !s.live(j)) continue;
            float reach = s.radius(i) + s.radius(j);
            float share = (reach - (s.position(j) - s.position(i)).Length()) / reach;
            if (share <= 0) continue;
            ++touching;
            sum += share;
            deep += share > 0.25f;
            if (s.radius(i) > 1 || s.radius(j) > 1) o.deepestWithLarge = std::max(o.deepestWithLarge, share);
            else o.deepest = std::max(o.deepest, share);
        }
    o.mean = touching ? float(sum / touching) : 0;
    o.deeperThanAQuarter = touching ? float(deep) / float(touching) : 0;
    return o;
}

TEST(CrowdStore, ABadlyPackedPileSpreadsOutWithinASecondOrSo) {
    CrowdStore s;
    Matrix m;
    FillPile(s, 7, 300);
    EXPECT_GT(Measure(s).deepest, 0.5f);
    for (int i = 0; i < 75; ++i) s.Step(kDt, m.rows);
    Overlaps o = Measure(s);
    EXPECT_LT(o.deepest, 0.05f);
    EXPECT_LT(o.deepestWithLarge, 0.05f);
}

// The game's case: everyone walks at the hero and stops a step short, every step. A few passes
// cannot hold all of that pressure, but the crowd stays a crowd of mostly separate circles and
// the large agents are never pushed into.
TEST(CrowdStore, ASqueezedCrowdKeepsItsAgentsApart) {
    CrowdStore s;
    Matrix m;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0, 2 * platform::kPi), dist(8, 14), rad(0.35f, 0.56f), mass(1, 5);
    for (int i = 0; i < 1500; ++i) {
        float a = angle(rng), d = dist(rng);
        s.Add({d * std::cos(a), d * std::sin(a)}, rad(rng), mass(rng), 0, 8);
    }
    s.Add({20, 0}, 1.5f, 60, 0, 8);
    s.Add({-20, 0}, 1.2f, 40, 0, 8);
    for (int step = 0; step < 300; ++step) {
        for (int32_t i = 0; i < s.end(); ++i) {
            Vec2 p = s.position(i);
            float l = p.Length();
            // Moves 0.05 toward the origin, which at 0.02 s a step is 2.5 units a second. The
            // check on l also keeps the division away from zero.
            if (l > 1) s.SetPosition(i, p - p * (0.05f / l));
        }
        s.Step(kDt, m.rows);
    }
    Overlaps o = Measure(s);
    EXPECT_LT(o.mean, 0.12f);
    EXPECT_LT(o.deeperThanAQuarter, 0.10f);
    EXPECT_LT(o.deepestWithLarge, 0.05f);
}

TEST(CrowdStore, TheLighterAgentGivesMoreWay) {
    CrowdStore s;
    Matrix m;
    s.separationPasses = 1;
    int32_t light = s.Add({0, 0}, 0.5f, 1, 0, 0);
    int32_t heavy = s.Add({0.6f, 0}, 0.5f, 3, 0, 0);
    s.Step(kDt, m.rows);
    // The overlap is 1 - 0.6 = 0.4 and is shared by inverse mass: the light one takes 3/4 of it,
    // 0.3, the heavy one 1/4, 0.1. The single pass keeps the split this simple.
    EXPECT_NEAR(s.position(light).x, -0.3f, 1e-5f);
    EXPECT_NEAR(s.position(heavy).x, 0.7f, 1e-5f);
    // Agents on the same point part too, the same way every time.
    int32_t a = s.Add({5, 5}, 0.5f, 1, 0, 0);
    int32_t b = s.Add({5, 5}, 0.5f, 1, 0, 0);
    s.Step(kDt, m.rows);
    EXPECT_NEAR((s.position(a) - s.position(b)).Length(), 1.0f, 1e-4f);
}

TEST(CrowdStore, TheStopOnContactTakesOnlyTheApproachingSpeed) {
    CrowdStore s;
    Matrix m;
    int32_t a = s.Add({0, 0}, 0.5f, 1, 0, 0);
    int32_t b = s.Add({0.95f, 0}, 0.5f, 1, 0, 0);
    s.SetVelocity(a, {2, 0});  // runs into b: they go on together, no bounce
    int32_t c = s.Add({5, 0}, 0.5f, 1, 0, 0);
    int32_t d = s.Add({5.95f, 0}, 0.5f, 1, 0, 0);
    s.SetVelocity(d, {1, 0});  // already parting: left alone
    s.Step(kDt, m.rows);
    // Equal masses share the speed of 2 evenly. Pushing the overlap apart changes positions only,
    // so c and d, which start with the same overlap, keep exactly 0 and 1.
    EXPECT_NEAR(s.velocity(a).x, 1, 1e-5f);
    EXPECT_NEAR(s.velocity(b).x, 1, 1e-5f);
    EXPECT_EQ(s.velocity(c).x, 0);
    EXPECT_EQ(s.velocity(d).x, 1);
}

TEST(CrowdStore, LayersThatDoNotCollidePassThrough) {
    CrowdStore s;
    Matrix m;
    m.rows[3] &= ~(1u << 4);
    m.rows[4] &= ~(1u << 3);
    int32_t a = s.Add({0, 0}, 0.5f, 1, 0, 3);
    int32_t b = s.Add({0.2f, 0}, 0.5f, 1, 0, 4);
    int32_t c = s.Add({10, 0}, 0.5f, 1, 0, 3);
    int32_t d = s.Add({10.2f, 0}, 0.5f, 1, 0, 3);
    s.Step(kDt, m.rows);
    EXPECT_EQ(s.position(a), (Vec2{0, 0}));
    EXPECT_EQ(s.position(b), (Vec2{0.2f, 0}));
    EXPECT_GT((s.position(d) - s.position(c)).Length(), 0.99f);
}

// Grid queries against every agent checked by hand, stragglers far out and bosses included.
TEST(CrowdStore, QueryFindsExactlyTheAgentsThatReachTheBox) {
    CrowdStore s;
    FillPile(s, 3, 500);
    s.Add({4000, -3}, 0.4f, 1, 0, 0);
    s.Add({-1e5f, 1e5f}, 0.4f, 1, 0, 0);
    int32_t off = s.Add({1, 1}, 0.4f, 1, 0, 0);
    s.SetEnabled(off, false);
    int32_t shapeless = s.Add({1, 1}, 0.4f, 1, 0, 0);
    s.SetSolid(shapeless, false);
    int32_t gone = s.Add({1, 1}, 0.4f, 1, 0, 0);
    s.Remove(gone);
    struct Box {
        Vec2 lo, hi;
    };
    for (Box b : {Box{{-1, -1}, {1, 1}}, Box{{-8, -8}, {8, 8}}, Box{{3900, -10}, {4100, 10}},
                  Box{{-1e6f, -1e6f}, {1e6f, 1e6f}}, Box{{20, 20}, {21, 21}}, Box{{2.5f, 2.5f}, {2.6f, 2.6f}}}) {
        std::vector<int32_t> got, want;
        // No Step has run, so the query must find agents where Add put them. The switched-off,
        // shapeless and removed ones must be missing both here and from live(), which is the only
        // other filter on want.
        s.Query(b.lo, b.hi, got);
        for (int32_t i = 0; i < s.end(); ++i) {
            if (!s.live(i)) continue;
            Vec2 p = s.position(i);
            float r = s.radius(i);
            // The box is tested against the agent's bounding square, edges included, not against
            // its circle. The list is filled by rising index, so the query must return that order
            // too.
            if (p.x + r >= b.lo.x && p.x - r <= b.hi.x && p.y + r >= b.lo.y && p.y - r <= b.hi.y) want.push_back(i);
        }
        EXPECT_EQ(got, want) << b.lo.x << "," << b.lo.y;
    }
}

uint64_t SeededRun(uint32_t seed) {
    CrowdStore s;
    Matrix m;
    FillPile(s, seed, 400);
    std::vector<int32_t> removed;
    for (int step = 0; step < 60; ++step) {
        for (int32_t i = 0; i < s.end(); ++i) {
            if (!s.live(i)) continue;
            Vec2 p = s.position(i);
            s.SetPosition(i, p - p * 0.01f);  // everyone steps toward the middle
            if ((i + step) % 37 == 0) s.AddForce(i, {300, -200});
        }
        if (step % 10 == 5) {
            s.Remove(step);  // indices are freed and reused
            s.Add({1, 2}, 0.4f, 1, 1, 8);
        }
        s.Step(kDt, m.rows);
    }
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < s.end(); ++i) {
        Vec2 p = s.position(i), v = s.velocity(i);
        uint32_t bits[4];
        // Hashing raw bits makes a difference in the last bit of a float count, which comparing
        // with a tolerance would hide.
        std::memcpy(bits, &p, 8);
        std::memcpy(bits + 2, &v, 8);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

TEST(CrowdStore, EqualRunsAreBitIdentical) {
    EXPECT_EQ(SeededRun(1), SeededRun(1));
    // Shows that the hash does react to the state; otherwise the line above would prove nothing.
    EXPECT_NE(SeededRun(1), SeededRun(2));
}

}  // namespace
