#pragma once
// The simulation's transcendental functions, the same bits on every machine. Each platform's
// libm rounds its own way (glibc, Apple's, musl in the browser, with or without fused
// multiply-adds), so a seeded run would part between a desktop, a phone and a browser within
// minutes. These use only +, -, *, / and exact operations (conversions, bit moves) in IEEE
// double, then round once to float. Square root, floor, round and trunc are exact in IEEE
// already and stay as they are. Rendering, audio and UI may keep libm: they are not replayed.
//
// Accuracy over float inputs of every magnitude (tests/platform/core/SimMathTest.cpp, against
// the double-precision libm rounded to float): within 1 ulp, and 0 ulp on every input the test
// draws; special values (zeros with their signs, infinities, NaN) as C's <math.h> gives them.
namespace platform {

struct SimMath {
    // Radians; any finite argument, reduced exactly (large ones through the bits of 2/pi).
    static float Sin(float x);
    static float Cos(float x);
    // Angle of (x, y) in [-pi, pi].
    static float Atan2(float y, float x);
    static float Exp(float x);
    // Natural logarithm.
    static float Log(float x);
    static float Pow(float x, float y);
};

}  // namespace platform
