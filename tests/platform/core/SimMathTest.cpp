// The simulation's own transcendental functions: within 1 ulp of the correctly rounded result
// over float inputs of every size (the double-precision libm rounded to float is the
// reference), and C's special values.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "platform/core/SimMath.h"

using platform::SimMath;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distance in representable floats (0 and -0 are one apart).
int64_t UlpDistance(float a, float b) {
    // Turns the sign-and-magnitude bits of a float into an integer that rises with its value.
    // Positive floats keep their bits; the smallest negative subnormal, 0x80000001, becomes -1.
    // The bits of -0 are INT32_MIN, which becomes 0 just as +0 does, so the sign of a zero has to
    // be checked with SameFloat.
    auto ordered = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
    };
    // Subtracted in 64 bits, because two large floats of opposite sign lie further apart than an
    // int32_t can hold.
    int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Stricter than UlpDistance: any NaN matches any NaN, and 0 differs from -0, which == alone would
// treat as equal.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Floats spread over every exponent from `lo` to `hi` (magnitudes), both signs, plus (when
// `dense`) a run of consecutive floats from each power of two.
std::vector<float> Inputs(float lo, float hi, int count, uint32_t seed, bool dense = true) {
    std::mt19937 gen(seed);
    // Drawn evenly in the logarithm so that each exponent gets a like share. Drawn evenly by
    // value, nearly all inputs would lie close to hi and the small ones would go untested.
    std::uniform_real_distribution<double> logMag(std::log2(double(lo)), std::log2(double(hi)));
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        float m = float(std::exp2(logMag(gen)));
        out.push_back(i % 2 ? -m : m);
    }
    // Runs start at lo, 2 lo, 4 lo and so on, and hold 64 neighbouring positive floats each. The
    // kInf check ends the loop when doubling overflows, even if hi were infinite.
    for (float p = lo; dense && p <= hi && p < kInf; p *= 2) {
        float v = p;
        for (int i = 0; i < 64; ++i, v = std::nextafter(v, kInf)) out.push_back(v);
    }
    return out;
}

// One row of the accuracy test: the function under test, its double-precision reference and the
// range of magnitudes to feed both.
struct Unary {
    std::string name;
    std::function<float(float)> own;
    std::function<double(double)> reference;
    float lo, hi;  // magnitudes
    bool positiveOnly;
};

}  // namespace

TEST(SimMath, UnaryFunctionsStayWithinOneUlpOverEveryMagnitude) {
    // The ranges reach the edges of each function. Exp up to 104 in both signs covers overflow,
    // from about 88.7, and underflow to 0, near -104. Log starts at the smallest subnormal and
    // takes positive inputs only, since a negative one gives NaN, for which a distance in ulp
    // means nothing.
    const std::vector<Unary> table = {
        {"Sin", SimMath::Sin, [](double x) { return std::sin(x); }, 1e-30f, 3e38f, false},
        {"Cos", SimMath::Cos, [](double x) { return std::cos(x); }, 1e-30f, 3e38f, false},
        {"Exp", SimMath::Exp, [](double x) { return std::exp(x); }, 1e-30f, 104.0f, false},
        {"Log", SimMath::Log, [](double x) { return std::log(x); }, 1e-45f, 3e38f, true},
    };
    for (const Unary& f : table) {
        int64_t worst = 0;
        float worstAt = 0;
        size_t n = 0;
        // The fixed seed gives the same inputs on each run, so a reported worst case can be found
        // again.
        for (float x : Inputs(f.lo, f.hi, 200000, 7)) {
            if (f.positiveOnly) x = std::fabs(x);
            // Computed in double and rounded to float once, so the reference's own error is far
            // below the one ulp allowed.
            float want = float(f.reference(double(x)));
            int64_t d = UlpDistance(f.own(x), want);
            if (d > worst) worst = d, worstAt = x;
            ++n;
        }
        EXPECT_LE(worst, 1) << f.name << " is " << worst << " ulp off at " << worstAt;
        std::printf("SimMath::%s: at most %lld ulp over %zu inputs\n", f.name.c_str(), (long long)worst, n);
    }
}

// The angles the game uses most: a dense sweep of the first turns, and the floats nearest to
// multiples of pi/2, where reduction loses the most bits.
TEST(SimMath, SinAndCosAreExactEnoughAroundTheTurnAndItsQuarters) {
    int64_t worst = 0;
    // 1/1024 is a power of two and every multiple of it up to 20 fits a float exactly, so the sum
    // does not drift and the sweep visits 40961 evenly spaced points.
    for (float x = -20.0f; x <= 20.0f; x += 1.0f / 1024.0f) {
        worst = std::max(worst, UlpDistance(SimMath::Sin(x), float(std::sin(double(x)))));
        worst = std::max(worst, UlpDistance(SimMath::Cos(x), float(std::cos(double(x)))));
    }
    // 7 leaves 3 when divided by 4, so k passes through all four quarter turns in rotation (1, 8,
    // 15, 22 leave 1, 0, 3, 2) while skipping most multiples to save time.
    for (int k = 1; k < 200000; k += 7) {
        // Multiplied in double and rounded once, which gives the float closest to the multiple;
        // its neighbours on both sides are tried too.
        float near = float(double(k) * 1.5707963267948966);
        for (float x : {std::nextafter(near, 0.0f), near, std::nextafter(near, kInf)}) {
            worst = std::max(worst, UlpDistance(SimMath::Sin(x), float(std::sin(double(x)))));
            worst = std::max(worst, UlpDistance(SimMath::Cos(x), float(std::cos(double(x)))));
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(SimMath, Atan2StaysWithinOneUlpInEveryQuadrant) {
    // Signs alternate in both lists, so their pairs fall in all four quadrants, and y/x runs from
    // about 1e-40 to 1e40, beyond what a normal float can hold. The dense runs are left out
    // because every y meets every x: 1500 by 1500 is already 2.25 million pairs.
    std::vector<float> xs = Inputs(1e-20f, 1e20f, 1500, 3, false), ys = Inputs(1e-20f, 1e20f, 1500, 5, false);
    int64_t worst = 0;
    for (float y : ys)
        for (float x : xs)
            worst = std::max(worst, UlpDistance(SimMath::Atan2(y, x), float(std::atan2(double(y), double(x)))));
    EXPECT_LE(worst, 1);
    std::printf("SimMath::Atan2: at most %lld ulp over %zu pairs\n", (long long)worst, xs.size() * ys.size());
}

TEST(SimMath, PowStaysWithinOneUlp) {
    std::mt19937 gen(11);
    // At the extremes 1000 to the power of 12 or -12 gives 1e36 or 1e-36, so results stay within
    // the normal floats; overflow and underflow are left to the special values.
    std::uniform_real_distribution<float> base(1e-3f, 1e3f), exponent(-12.0f, 12.0f);
    int64_t worst = 0;
    for (int i = 0; i < 200000; ++i) {
        float x = base(gen), y = exponent(gen);
        // Both assignments belong to the if. The exponent is made whole because a negative base
        // with a fractional one gives NaN.
        if (i % 4 == 0) y = std::round(y), x = -x;  // negative bases with whole exponents
        worst = std::max(worst, UlpDistance(SimMath::Pow(x, y), float(std::pow(double(x), double(y)))));
    }
    EXPECT_LE(worst, 1);
    // These results are representable, so they must be exact and not merely within one ulp.
    for (int k = -20; k <= 20; ++k) EXPECT_EQ(SimMath::Pow(2.0f, float(k)), std::ldexp(1.0f, k)) << k;
    EXPECT_EQ(SimMath::Pow(10.0f, 3.0f), 1000.0f);
    EXPECT_EQ(SimMath::Pow(-3.0f, 3.0f), -27.0f);
    std::printf("SimMath::Pow: at most %lld ulp\n", (long long)worst);
}

TEST(SimMath, SpecialValuesAreCs) {
    struct Case {
        const char* what;
        float got, want;
    };
    const float pi = 3.14159265358979f, halfPi = 1.57079632679f;
    // Some rows sit on either side of a limit. exp(-103) is about 1.85e-45, or 1.3 of the smallest
    // subnormal, and rounds to that subnormal; exp(-104) is about 0.49 of it and rounds to 0.
    // exp(89) is about 4.5e38, above the largest float, so it is infinite. pow(-2, 1e30) is
    // positive because a float that large is always an even whole number.
    const Case cases[] = {
        {"sin(+0)", SimMath::Sin(0.0f), 0.0f},
        {"sin(-0)", SimMath::Sin(-0.0f), -0.0f},
        {"sin(inf)", SimMath::Sin(kInf), kNaN},
        {"sin(-inf)", SimMath::Sin(-kInf), kNaN},
        {"sin(nan)", SimMath::Sin(kNaN), kNaN},
        {"sin(tiny)", SimMath::Sin(1e-40f), 1e-40f},
        {"cos(-0)", SimMath::Cos(-0.0f), 1.0f},
        {"cos(inf)", SimMath::Cos(kInf), kNaN},
        {"cos(max)", SimMath::Cos(std::numeric_limits<float>::max()), float(std::cos(double(std::numeric_limits<float>::max())))},
        {"atan2(+0, +0)", SimMath::Atan2(0.0f, 0.0f), 0.0f},
        {"atan2(-0, +0)", SimMath::Atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(+0, -0)", SimMath::Atan2(0.0f, -0.0f), pi},
        {"atan2(-0, -0)", SimMath::Atan2(-0.0f, -0.0f), -pi},
        {"atan2(+0, -1)", SimMath::Atan2(0.0f, -1.0f), pi},
        {"atan2(-0, -1)", SimMath::Atan2(-0.0f, -1.0f), -pi},
        {"atan2(1, 0)", SimMath::Atan2(1.0f, 0.0f), halfPi},
        {"atan2(-1, -0)", SimMath::Atan2(-1.0f, -0.0f), -halfPi},
        {"atan2(1, -inf)", SimMath::Atan2(1.0f, -kInf), pi},
        {"atan2(-1, inf)", SimMath::Atan2(-1.0f, kInf), -0.0f},
        {"atan2(inf, 5)", SimMath::Atan2(kInf, 5.0f), halfPi},
        {"atan2(inf, inf)", SimMath::Atan2(kInf, kInf), pi / 4},
        {"atan2(-inf, -inf)", SimMath::Atan2(-kInf, -kInf), -3 * pi / 4},
        {"atan2(nan, 1)", SimMath::Atan2(kNaN, 1.0f), kNaN},
        {"atan2(1, nan)", SimMath::Atan2(1.0f, kNaN), kNaN},
        {"exp(0)", SimMath::Exp(0.0f), 1.0f},
        {"exp(-0)", SimMath::Exp(-0.0f), 1.0f},
        {"exp(inf)", SimMath::Exp(kInf), kInf},
        {"exp(-inf)", SimMath::Exp(-kInf), 0.0f},
        {"exp(89)", SimMath::Exp(89.0f), kInf},
        {"exp(-104)", SimMath::Exp(-104.0f), 0.0f},
        {"exp(-103)", SimMath::Exp(-103.0f), float(std::exp(-103.0))},
        {"exp(nan)", SimMath::Exp(kNaN), kNaN},
        {"log(1)", SimMath::Log(1.0f), 0.0f},
        {"log(+0)", SimMath::Log(0.0f), -kInf},
        {"log(-0)", SimMath::Log(-0.0f), -kInf},
        {"log(-1)", SimMath::Log(-1.0f), kNaN},
        {"log(inf)", SimMath::Log(kInf), kInf},
        {"log(nan)", SimMath::Log(kNaN), kNaN},
        {"log(min subnormal)", SimMath::Log(1e-45f), float(std::log(double(1e-45f)))},
        {"pow(nan, 0)", SimMath::Pow(kNaN, 0.0f), 1.0f},
        {"pow(1, nan)", SimMath::Pow(1.0f, kNaN), 1.0f},
        {"pow(2, nan)", SimMath::Pow(2.0f, kNaN), kNaN},
        {"pow(-1, inf)", SimMath::Pow(-1.0f, kInf), 1.0f},
        {"pow(0.5, inf)", SimMath::Pow(0.5f, kInf), 0.0f},
        {"pow(0.5, -inf)", SimMath::Pow(0.5f, -kInf), kInf},
        {"pow(2, inf)", SimMath::Pow(2.0f, kInf), kInf},
        {"pow(2, -inf)", SimMath::Pow(2.0f, -kInf), 0.0f},
        {"pow(-0, -3)", SimMath::Pow(-0.0f, -3.0f), -kInf},
        {"pow(-0, -2)", SimMath::Pow(-0.0f, -2.0f), kInf},
        {"pow(-0, 3)", SimMath::Pow(-0.0f, 3.0f), -0.0f},
        {"pow(-0, 0.5)", SimMath::Pow(-0.0f, 0.5f), 0.0f},
        {"pow(-inf, 3)", SimMath::Pow(-kInf, 3.0f), -kInf},
        {"pow(-inf, -3)", SimMath::Pow(-kInf, -3.0f), -0.0f},
        {"pow(-inf, 2)", SimMath::Pow(-kInf, 2.0f), kInf},
        {"pow(inf, -1)", SimMath::Pow(kInf, -1.0f), 0.0f},
        {"pow(-2, 0.5)", SimMath::Pow(-2.0f, 0.5f), kNaN},
        {"pow(-2, 1e30)", SimMath::Pow(-2.0f, 1e30f), kInf},
        {"pow(10, 39)", SimMath::Pow(10.0f, 39.0f), kInf},
        {"pow(10, -46)", SimMath::Pow(10.0f, -46.0f), 0.0f},
        {"pow(-10, -45)", SimMath::Pow(-10.0f, -45.0f), float(std::pow(-10.0, -45.0))},
    };
    // No ulp of leeway here: the value, the sign of a zero and NaN must all match.
    for (const Case& c : cases) EXPECT_TRUE(SameFloat(c.got, c.want)) << c.what << ": " << c.got << ", not " << c.want;
}
