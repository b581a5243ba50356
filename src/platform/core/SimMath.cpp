#include "platform/core/SimMath.h"
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t BitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}
uint32_t BitsOf(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

bool IsNaN(double x) { return x != x; }
double Abs(double x) { return x < 0 ? -x : (x == 0 ? 0.0 : x); }
// Round to the nearest integer, ties to even: exact in binary floating point for |x| < 2^51.
double RoundToInteger(double x) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return x >= 0 ? (x + kShift) - kShift : (x - kShift) + kShift;
}
// 2^k for k in the normal range of double.
double TwoTo(int k) { return FromBits(uint64_t(int64_t(k) + 1023) << 52); }

// pi/2 in three parts, the first two of 33 bits: k * part is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// The bits of 2/pi, behind one zero word so a window may start up to 32 bits before them.
constexpr uint32_t kTwoOverPiBits[] = {0x00000000u, 0xA2F9836Eu, 0x4E441529u, 0xFC2757D1u, 0xF534DDC0u,
                                       0xDB629599u, 0x3C439041u, 0xFE5163ABu, 0xDEBBC561u, 0xB7246E3Au};

uint32_t TwoOverPiWord(int bit) {  // 32 bits from `bit` of the padded table
    int w = bit / 32, s = bit % 32;
    if (s == 0) return kTwoOverPiBits[w];
    return (kTwoOverPiBits[w] << s) | (kTwoOverPiBits[w + 1] >> (32 - s));
}

// x = quadrant * pi/2 + r with |r| <= pi/4 (a hair more for large x); returns the quadrant mod 4.
int ReduceQuarterTurns(float xf, double& r) {
    double x = xf;
    double ax = Abs(x);
    if (ax <= 0x1.921fb6p-1) {  // within pi/4: as it is (keeps the sign of a zero)
        r = x;
        return 0;
    }
    if (ax < 0x1p20) {
        double k = RoundToInteger(x * kTwoOverPi);
        r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
        return int(int64_t(k) & 3);
    }
    // Large: |x| = m * 2^e with a 24-bit m. The bits of 2/pi worth a multiple of 4 after the
    // product drop out; the next 96 times m give the quadrant and 64 bits of the fraction.
    uint32_t bits = BitsOf(xf < 0 ? -xf : xf);
    int e = int((bits >> 23) & 0xFF) - 127 - 23;  // >= -3 here
    uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
    int start = e + 30;  // the window starts at the bit worth 2^1 after the product
    uint64_t w0 = TwoOverPiWord(start), w1 = TwoOverPiWord(start + 32), w2 = TwoOverPiWord(start + 64);
    uint64_t a2 = m * w2, a1 = m * w1, a0 = m * w0;
    uint64_t lo = a2 & 0xFFFFFFFFu;
    uint64_t mid = a1 + (a2 >> 32);
    uint64_t p32 = mid & 0xFFFFFFFFu;
    uint64_t hi = a0 + (mid >> 32);
    int q = int((hi >> 30) & 3);
    uint64_t f = ((hi & 0x3FFFFFFFu) << 34) | (p32 << 2) | (lo >> 30);
    if (f >> 63) q = (q + 1) & 3;  // the fraction is at least a half: towards the next quarter
    int64_t signedFraction;
    std::memcpy(&signedFraction, &f, sizeof f);  // f - 2^64 when it was at least a half
    r = double(signedFraction) * 0x1p-64 * kHalfPi;
    if (xf < 0) {
        r = -r;
        q = (4 - q) & 3;
    }
    return q;
}

// Taylor series on |r| <= pi/4, to well past double precision.
double SinNear(double r) {
    double z = r * r;
    double p = -1.0 / 1307674368000.0;  // -1/15!
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}
double CosNear(double r) {
    double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    return 1.0 - 0.5 * z + z * z * p;
}

// atan on [0, tan(pi/12)]: the alternating series, to double precision.
double AtanNear(double u) {
    double z = u * u;
    double p = 0;
    for (int n = 14; n >= 1; --n) p = p * z + ((n & 1) ? -1.0 : 1.0) / double(2 * n + 1);
    return u + u * z * p;
}
// atan on [0, inf].
double AtanOfNonNegative(double t) {
    constexpr double kTanTwelfth = 0x1.126145e9ecd56p-2;  // tan(pi/12)
    constexpr double kSqrt3 = 0x1.bb67ae8584caap+0;
    constexpr double kSixthPi = 0x1.0c152382d7366p-1;
    bool inverted = t > 1;
    if (inverted) t = 1 / t;
    double a = t > kTanTwelfth ? kSixthPi + AtanNear((t * kSqrt3 - 1) / (kSqrt3 + t)) : AtanNear(t);
    return inverted ? kHalfPi - a : a;
}

constexpr double kLn2Hi = 0x1.62e42feep-1;  // 32 bits: k * kLn2Hi is exact for |k| < 2^21
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// e^x for x in [-110, 110]: 2^k e^r with |r| <= ln2 / 2, r by its Taylor series.
double ExpNear(double x) {
    double k = RoundToInteger(x * kInvLn2);
    double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // Horner with the factorials folded in: 1 + r(1 + r/2(1 + r/3(... (1 + r/13)))).
    double s = 1;
    for (int n = 13; n >= 1; --n) s = 1 + r * s / double(n);
    return s * TwoTo(int(k));
}

// ln x for positive finite normal x: e ln2 + ln m with m in [sqrt(1/2), sqrt(2)),
// ln m = 2 atanh(s), s = (m - 1) / (m + 1).
double LogOfPositive(double x) {
    uint64_t b = BitsOf(x);
    int e = int((b >> 52) & 0x7FF) - 1023;
    double m = FromBits((b & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    if (m > 0x1.6a09e667f3bcdp+0) {  // sqrt(2)
        m *= 0.5;
        ++e;
    }
    double s = (m - 1) / (m + 1);
    double z = s * s;
    double p = 0;
    for (int n = 13; n >= 1; --n) p = p * z + 1.0 / double(2 * n + 1);
    double lnM = 2 * s + 2 * s * z * p;
    return double(e) * kLn2Hi + (double(e) * kLn2Lo + lnM);
}

// Finite y only; floats from 2^24 up are all even integers.
bool IsInteger(float y) { return Abs(y) >= 0x1p24 || float(int64_t(y)) == y; }
bool IsOddInteger(float y) { return Abs(y) < 0x1p24 && float(int64_t(y)) == y && (int64_t(y) & 1); }

}  // namespace

float SimMath::Sin(float x) {
    if (x == 0) return x;  // keeps the sign of a zero
    if (IsNaN(x) || Abs(x) == kInf) return float(kNaN);
    double r;
    switch (ReduceQuarterTurns(x, r)) {
        case 0: return float(SinNear(r));
        case 1: return float(CosNear(r));
        case 2: return float(-SinNear(r));
        default: return float(-CosNear(r));
    }
}

float SimMath::Cos(float x) {
    if (IsNaN(x) || Abs(x) == kInf) return float(kNaN);
    double r;
    switch (ReduceQuarterTurns(x, r)) {
        case 0: return float(CosNear(r));
        case 1: return float(-SinNear(r));
        case 2: return float(-CosNear(r));
        default: return float(SinNear(r));
    }
}

float SimMath::Atan2(float y, float x) {
    if (IsNaN(x) || IsNaN(y)) return float(kNaN);
    constexpr double kPi = 0x1.921fb54442d18p+1;
    bool negativeY = BitsOf(y) >> 31, negativeX = BitsOf(x) >> 31;  // -0 counts as negative
    double ay = Abs(y), ax = Abs(x);
    double a;
    if (ay == kInf && ax == kInf) a = negativeX ? 3 * kPi / 4 : kPi / 4;
    else if (ay == kInf || ax == 0) a = ay == 0 ? (negativeX ? kPi : 0) : kHalfPi;
    else if (ax == kInf) a = negativeX ? kPi : 0;
    else {
        a = AtanOfNonNegative(ay / ax);  // both finite floats: the ratio is finite in double
        if (negativeX) a = kPi - a;
    }
    return float(negativeY ? -a : a);
}

float SimMath::Exp(float x) {
    if (IsNaN(x)) return x;
    if (x > 89) return float(kInf);
    if (x < -104) return 0.0f;
    return float(ExpNear(x));
}

float SimMath::Log(float x) {
    if (IsNaN(x) || x < 0) return float(kNaN);
    if (x == 0) return float(-kInf);
    if (x == float(kInf)) return x;
    return float(LogOfPositive(x));
}

float SimMath::Pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (IsNaN(x) || IsNaN(y)) return float(kNaN);
    double ax = Abs(x);
    if (Abs(y) == kInf) {
        if (ax == 1) return 1;
        return float((ax > 1) == (y > 0) ? kInf : 0);
    }
    bool negativeX = BitsOf(x) >> 31;
    bool odd = IsOddInteger(y);
    double sign = negativeX && odd ? -1 : 1;
    if (ax == 0 || ax == kInf) {  // pow(-inf, y) is pow(-0, -y)
        bool big = (ax == 0) == (y < 0);
        return float(sign * (big ? kInf : 0));
    }
    if (negativeX && !IsInteger(y)) return float(kNaN);
    double t = double(y) * LogOfPositive(ax);
    if (t > 89) return float(sign * kInf);
    if (t < -104) return float(sign * 0.0);
    return float(sign * ExpNear(t));
}

}  // namespace platform
