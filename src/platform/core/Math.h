/*
 * Does component-wise arithmetic on vectors and colours, and holds integer and float results
 * within their limits. The types are plain values: binary operators return a new one, and only the
 * compound assignments change their left side. Length underlies Normalized and Distance, while
 * MoveTowards works from the squared length and takes a root only when it has to. No state is
 * shared, so calls need no order.
 */
#pragma once
// Small value types shared by every subsystem: 2D/3D vectors and RGBA colours, all 32-bit floats.
#include <cmath>
#include <algorithm>
#include <cstdint>

namespace platform {

constexpr float kPi = 3.1415927f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison of each component with no tolerance: positions that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit vector; vectors of length 1e-5 or less normalise to zero.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Moves current towards target by at most maxDelta, never passing it.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float sq = d.SqrLength();
        // Returning the target itself makes arrival exact, so a caller can test it with ==. The
        // zero test also prevents a division by zero below. The sign check is needed because
        // squaring loses the sign: a negative maxDelta steps away from the target. From (0,0) to
        // (3,4), maxDelta 2 gives 25 > 4 and a step to (1.2, 1.6); maxDelta 5 lands on (3,4).
        if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
        float dist = std::sqrt(sq);
        return current + d / dist * maxDelta;
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected; z becomes 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        // Same cutoff as Vec2: a near-zero vector gives zero instead of a division by almost
        // nothing.
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// RGBA with channels from 0 to 1; values above 1 saturate when drawn.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color Saturated() const {
        auto c = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
        return {c(r), c(g), c(b), c(a)};
    }
};

// Gold and prices stay within 32 bits: at the edge they stick instead of wrapping round.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened before adding, since signed 32-bit overflow is undefined: 2147483647 + 1 is
    // 2147483648 here and comes back as 2147483647.
    int64_t r = int64_t(a) + int64_t(b);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}
inline int32_t SaturatingSub(int32_t a, int32_t b) {
    int64_t r = int64_t(a) - int64_t(b);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}
inline int32_t SaturatingMul(int32_t a, int32_t b) {
    // Two 32-bit factors always fit in 64 bits: 100000 * 100000 gives 10000000000, returned as
    // 2147483647.
    int64_t r = int64_t(a) * int64_t(b);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Clamping t keeps the result from running past either end: Lerp(10, 20, 0.25) is 12.5, and t =
// 1.5 gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace platform
